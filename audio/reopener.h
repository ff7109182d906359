// Brings a lost output device back: the mixing thread hands over the device that
// failed and goes on at the clock's pace; this thread closes it and opens the same
// device again, at most once per interval, until it opens. The mixing thread then takes
// the new device at its next block.
//
// Opening and closing a device can block (a sound server that does not answer), so they
// happen here and never on the mixing thread. lost() and take() are the mixing thread's
// side: they neither lock, nor allocate, nor block.
#pragma once

#include <semaphore.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "audio/backend.h"

namespace fsound {

constexpr int64_t kReopenIntervalNs = 1'000'000'000;  // one open attempt per second, at most

class Reopener {
public:
    Reopener();
    ~Reopener();
    Reopener(const Reopener&) = delete;
    Reopener& operator=(const Reopener&) = delete;

    // Serves the device `id` of `backend`, opened at `rate`; false when no thread can be had.
    bool start(const Backend* backend, const std::string& id, int rate, int64_t interval_ns = kReopenIntervalNs);
    // Ends the thread (an open under way is waited for) and closes every device it holds.
    void stop();

    // Mixing thread: `device` failed; close it and open the device again.
    void lost(Device* device);
    // Mixing thread: the device opened again, or null while none is ready.
    Device* take() { return fresh_.exchange(nullptr, std::memory_order_acq_rel); }

    int attempts() const { return attempts_.load(std::memory_order_relaxed); }  // opens tried so far

private:
    void run();
    void wait(int64_t until_ns);  // until posted, or until `until_ns` (0: no limit)
    void attempt();               // one open, handed over when it works

    const Backend* backend_ = nullptr;
    std::string id_;
    int rate_ = 0;
    int64_t interval_ns_ = kReopenIntervalNs;
    sem_t wake_;
    std::atomic<bool> quit_{false};
    std::atomic<Device*> dead_{nullptr};   // from the mixing thread, to be closed here
    std::atomic<Device*> fresh_{nullptr};  // opened here, for the mixing thread
    std::atomic<bool> wanted_{false};      // a device is lost and none handed over yet
    std::atomic<int> attempts_{0};
    std::thread thread_;
};

}  // namespace fsound
