/*
 * Sleeps to absolute deadlines counted from one origin, so wake-up delays do not accumulate.
 */
#include "sound/pacer.h"

#include <ctime>

namespace fsound {

int64_t monotonic_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

void Pacer::start(int rate) {
    rate_ = rate > 0 ? rate : 44100;
    origin_ns_ = monotonic_ns();
    frames_ = 0;
}

int Pacer::wait(int frames) {
    frames_ += frames;
    // due = origin + frames * 1e9 / rate, exact in integers so the pace never drifts.
    const int64_t due = origin_ns_ + frames_ * 1'000'000'000 / rate_;
    const int64_t now = monotonic_ns();
    // Up to 100 ms late, the sleep below returns at once and the pace catches up; beyond that the
    // backlog is dropped.
    if (now - due > kLateLimitNs) {
        start(rate_);
        return 1;
    }
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(due / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(due % 1'000'000'000);
    // A signal ends the sleep early; the absolute deadline lets it resume unchanged.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
    }
    return 0;
}

}  // namespace fsound
