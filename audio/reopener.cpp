/*
 * A worker thread passes devices through two atomic slots: lost() fills dead_ and posts the
 * semaphore, run() empties it and calls attempt() when the interval allows, and an opened device
 * waits in fresh_ for take(). stop() joins the thread before it empties both slots, so the worker
 * can no longer fill them.
 */
#include "audio/reopener.h"

#include <cerrno>
#include <ctime>
#include <system_error>

#include "audio/fsound.h"
#include "audio/pacer.h"

namespace fsound {

Reopener::Reopener() { sem_init(&wake_, 0, 0); }

Reopener::~Reopener() {
    stop();
    sem_destroy(&wake_);
}

bool Reopener::start(const Backend* backend, const std::string& id, int rate, int64_t interval_ns) {
    stop();
    backend_ = backend;
    id_ = id;
    rate_ = rate;
    interval_ns_ = interval_ns;
    quit_.store(false);
    wanted_.store(false);
    attempts_.store(0);
    // Drops posts left from an earlier run, which would wake the new thread for nothing.
    while (sem_trywait(&wake_) == 0) {
    }
    try {
        thread_ = std::thread(&Reopener::run, this);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void Reopener::stop() {
    if (!thread_.joinable()) return;
    quit_.store(true);
    sem_post(&wake_);
    thread_.join();
    for (Device* d : {dead_.exchange(nullptr), fresh_.exchange(nullptr)}) {
        if (d != nullptr) backend_->close(d);
    }
}

void Reopener::lost(Device* device) {
    dead_.store(device, std::memory_order_release);
    wanted_.store(true, std::memory_order_release);
    sem_post(&wake_);
}

void Reopener::run() {
    int64_t next_ns = 0;  // no attempt before this time
    while (!quit_.load(std::memory_order_acquire)) {
        // The first attempt comes at once; a device that opens but fails again waits
        // out the interval like any other attempt, so nothing spins.
        if (Device* dead = dead_.exchange(nullptr, std::memory_order_acq_rel)) backend_->close(dead);
        const bool wanted = wanted_.load(std::memory_order_acquire);
        if (wanted && monotonic_ns() >= next_ns) {
            // Counted from the start of the attempt: an open that takes 0.3 s of a 1 s interval
            // leaves 0.7 s to wait.
            next_ns = monotonic_ns() + interval_ns_;
            attempt();
            continue;
        }
        wait(wanted ? next_ns : 0);
    }
}

void Reopener::attempt() {
    attempts_.fetch_add(1, std::memory_order_relaxed);
    Device* device = nullptr;
    if (backend_->open(id_, rate_, &device) != FMOD_ERR_NONE) return;
    // Cleared before the device is published; the other way round, a lost() right after take()
    // could have its request wiped out here.
    wanted_.store(false, std::memory_order_release);
    fresh_.store(device, std::memory_order_release);
}

void Reopener::wait(int64_t until_ns) {
    if (until_ns == 0) {
        while (sem_wait(&wake_) != 0 && errno == EINTR) {
        }
        return;
    }
    // sem_timedwait counts in CLOCK_REALTIME: convert the monotonic deadline.
    const int64_t left = until_ns - monotonic_ns();
    if (left <= 0) return;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // Carries into the seconds, as tv_nsec must stay below 1'000'000'000: 900 ms plus 300 ms left
    // becomes one more second and 200 ms.
    const int64_t due = int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec + left;
    ts.tv_sec = static_cast<time_t>(due / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(due % 1'000'000'000);
    // The deadline is absolute, so retrying after a signal does not lengthen the wait.
    while (sem_timedwait(&wake_, &ts) != 0 && errno == EINTR) {
    }
}

}  // namespace fsound
