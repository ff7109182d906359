// Brings a lost output device back: the mixing thread hands over the device that
// failed and goes on at the clock's pace; this thread closes it and opens the same
// device again, at most once per interval, until it opens. The mixing thread then takes
// the new device at its next block.
//
// Opening and closing a device can block (a sound server that is stopped or hung), so
// they happen here and never on the mixing thread. lost() and take() are the mixing
// thread's side: they neither lock, nor allocate, nor block. stop() waits a moment for
// the thread; one still held by a server is left behind with its own state, and ends
// with the process.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sound/backend.h"

namespace fsound {

constexpr int64_t kReopenIntervalNs = 1'000'000'000;  // one open attempt per second, at most
constexpr int64_t kReopenerStopNs = 500'000'000;      // how long stop() waits for the thread

class Reopener {
  public:
    ~Reopener() { stop(); }

    // Serves the device `id` of `backend`, opened at `rate`; false when no thread can be had.
    bool start(const Backend* backend, const std::string& id, int rate,
               int64_t interval_ns = kReopenIntervalNs);
    // Ends the thread, which closes every device it holds.
    void stop();

    // Mixing thread: `device` failed; close it and open the device again.
    void lost(Device* device);
    // Mixing thread: the device opened again, or null while none is ready (or not started).
    Device* take();

    struct Shared;  // what the thread uses; outlives the Reopener while the thread runs

  private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace fsound
