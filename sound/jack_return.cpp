// The JACK output's watcher: while the server is up it keeps the connections of the
// rack's ports as they settle; when the server goes away it closes the dead client and
// opens it again once a second until the server answers, with the same ports and their
// connections. Never the process callback: opening, closing and connecting wait on the
// server, so they happen on this thread.
#include <time.h>

#include <cerrno>
#include <ctime>

#include "sound/jack_output.h"
#include "sound/pacer.h"

namespace fsound {

// Notices come from libjack's threads (one may be the process thread at a shutdown): a
// count and a post, nothing that waits.
void JackOutput::changed() {
    changes_.fetch_add(1, std::memory_order_relaxed);
    sem_post(&wake_);
}

void JackOutput::on_registration(jack_port_id_t, int, void* self) {
    static_cast<JackOutput*>(self)->changed();
}

std::vector<jack_port_t*> JackOutput::own_ports() const {
    std::vector<jack_port_t*> ports = {master_[0].load(), master_[1].load(), midi_in_.load(),
                                       midi_out_.load()};
    for (const auto& pair : ports_) {
        for (const auto& port : pair) {
            if (port.load() != nullptr) ports.push_back(port.load());
        }
    }
    return ports;
}

// A change of connections is kept once nothing has changed for kSettleNs: a server that
// shuts down may take the connections away first, and those last changes are not kept.
void JackOutput::watch() {
    uint32_t seen = changes_.load();
    int64_t settle_at = 0;
    while (!quit_.load()) {
        if (lost()) {
            come_back();
            seen = changes_.load();
            settle_at = monotonic_ns() + kSettleNs;
            continue;
        }
        const uint32_t now = changes_.load();
        if (now != seen) {
            seen = now;
            settle_at = monotonic_ns() + kSettleNs;
        } else if (settle_at != 0 && monotonic_ns() >= settle_at) {
            settle_at = 0;
            const std::lock_guard<std::mutex> hold(lock_);
            jack_client_t* client = client_.load();
            if (!lost() && client != nullptr) {
                links_.retry(client);
                links_.remember(client, own_ports());
            }
        }
        wait(settle_at != 0 ? settle_at - monotonic_ns() : kRetryNs);
    }
}

// The dead client first (its threads end with it), then one attempt a second.
void JackOutput::come_back() {
    losses_.fetch_add(1, std::memory_order_relaxed);
    {
        const std::lock_guard<std::mutex> hold(lock_);
        leave();
    }
    while (!quit_.load()) {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            std::string detail;
            if (join(name_, detail) == FMOD_ERR_NONE) {
                links_.restore(client_.load());
                returns_.fetch_add(1, std::memory_order_relaxed);
                return;
            }
            lost_.store(true);
        }
        wait(kRetryNs);
    }
}

void JackOutput::wait(int64_t ns) {
    if (ns <= 0) return;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);  // sem_timedwait counts in CLOCK_REALTIME
    const int64_t due = int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec + ns;
    ts.tv_sec = static_cast<time_t>(due / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(due % 1'000'000'000);
    while (sem_timedwait(&wake_, &ts) != 0 && errno == EINTR) {
    }
}

}  // namespace fsound
