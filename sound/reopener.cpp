#include "sound/reopener.h"

#include <semaphore.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <system_error>
#include <thread>

#include "sound/fsound.h"
#include "sound/pacer.h"

namespace fsound {

struct Reopener::Shared {
    Shared(const Backend* b, const std::string& i, int r, int64_t interval)
        : backend(b), id(i), rate(r), interval_ns(interval) {
        sem_init(&wake, 0, 0);
    }
    ~Shared() { sem_destroy(&wake); }

    void run();
    void attempt();               // one open, handed over when it works
    void wait(int64_t until_ns);  // until posted, or until `until_ns` (0: no limit)
    void close_held();            // the devices not handed over

    const Backend* const backend;
    const std::string id;
    const int rate;
    const int64_t interval_ns;
    sem_t wake;
    std::atomic<bool> quit{false};
    std::atomic<bool> done{false};        // the thread has finished
    std::atomic<Device*> dead{nullptr};   // from the mixing thread, to be closed here
    std::atomic<Device*> fresh{nullptr};  // opened here, for the mixing thread
    std::atomic<bool> wanted{false};      // a device is lost and none handed over yet
};

bool Reopener::start(const Backend* backend, const std::string& id, int rate, int64_t interval_ns) {
    stop();
    auto shared = std::make_shared<Shared>(backend, id, rate, interval_ns);
    try {
        std::thread(
            [](std::shared_ptr<Shared> s) {
                s->run();
                s->close_held();
                s->done.store(true, std::memory_order_release);
            },
            shared)
            .detach();
    } catch (const std::system_error&) {
        return false;
    }
    shared_ = std::move(shared);
    return true;
}

void Reopener::stop() {
    if (!shared_) return;
    shared_->quit.store(true);
    sem_post(&shared_->wake);
    // The thread is detached: wait for its last step by polling, for a bounded time.
    const int64_t until = monotonic_ns() + kReopenerStopNs;
    const timespec pause{0, 1'000'000};
    while (!shared_->done.load(std::memory_order_acquire) && monotonic_ns() < until)
        nanosleep(&pause, nullptr);
    shared_.reset();
}

void Reopener::lost(Device* device) {
    shared_->dead.store(device, std::memory_order_release);
    shared_->wanted.store(true, std::memory_order_release);
    sem_post(&shared_->wake);
}

Device* Reopener::take() {
    return shared_ ? shared_->fresh.exchange(nullptr, std::memory_order_acq_rel) : nullptr;
}

void Reopener::Shared::run() {
    int64_t next_ns = 0;  // no attempt before this time
    while (!quit.load(std::memory_order_acquire)) {
        // The first attempt comes at once; a device that opens but fails again waits
        // out the interval like any other attempt, so nothing spins.
        if (Device* d = dead.exchange(nullptr, std::memory_order_acq_rel)) backend->close(d);
        const bool want = wanted.load(std::memory_order_acquire);
        if (want && monotonic_ns() >= next_ns) {
            next_ns = monotonic_ns() + interval_ns;
            attempt();
            continue;
        }
        wait(want ? next_ns : 0);
    }
}

void Reopener::Shared::attempt() {
    Device* device = nullptr;
    if (backend->open(id, rate, &device) != FMOD_ERR_NONE) return;
    if (quit.load(std::memory_order_acquire)) {
        backend->close(device);
        return;
    }
    wanted.store(false, std::memory_order_release);
    fresh.store(device, std::memory_order_release);
}

void Reopener::Shared::close_held() {
    for (Device* d : {dead.exchange(nullptr), fresh.exchange(nullptr)}) {
        if (d != nullptr) backend->close(d);
    }
}

void Reopener::Shared::wait(int64_t until_ns) {
    if (until_ns == 0) {
        while (sem_wait(&wake) != 0 && errno == EINTR) {
        }
        return;
    }
    // sem_timedwait counts in CLOCK_REALTIME: convert the monotonic deadline.
    const int64_t left = until_ns - monotonic_ns();
    if (left <= 0) return;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const int64_t due = int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec + left;
    ts.tv_sec = static_cast<time_t>(due / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(due % 1'000'000'000);
    while (sem_timedwait(&wake, &ts) != 0 && errno == EINTR) {
    }
}

}  // namespace fsound
