// Real-time pace without a device: wait() returns when the frames written so far
// would have been played at `rate` frames per second.
#pragma once

#include <cstdint>

namespace fsound {

class Pacer {
  public:
    void start(int rate);  // the clock starts now
    // Sleeps until `frames` more frames are due; returns 1 when it had fallen behind
    // by more than kLateLimitNs and restarted its clock (an underrun), else 0.
    int wait(int frames);

    static constexpr int64_t kLateLimitNs = 100'000'000;  // 100 ms

  private:
    int rate_ = 44100;
    int64_t origin_ns_ = 0;  // monotonic time of frame 0
    int64_t frames_ = 0;     // frames paced since origin
};

int64_t monotonic_ns();  // CLOCK_MONOTONIC in nanoseconds

}  // namespace fsound
