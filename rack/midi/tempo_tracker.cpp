#include "rack/midi/tempo_tracker.h"

#include <cmath>

namespace midi {

namespace {

constexpr double kTolerance = 0.2;  // |interval / mean - 1| beyond this is an outlier
constexpr int kTimeoutPulses = 4;

bool near(double a, double b) { return std::fabs(a - b) <= kTolerance * b; }

}  // namespace

void TempoTracker::pulse(uint32_t frame) {
    if (have_last_) {
        const uint32_t gap = frame - last_;  // modulo 2^32: the counter may wrap
        if (gap == 0) return;                // a second pulse at the same frame is a duplicate
        if (gap > timeout()) {
            count_ = 0;  // the clock stopped and came back: no interval to measure yet
            outlier_ = 0.0;
        } else {
            add(static_cast<double>(gap));
        }
    }
    last_ = frame;
    have_last_ = true;
}

void TempoTracker::add(double interval) {
    if (count_ == 0) return restart_window(interval);
    if (!near(interval, mean_interval())) {
        if (outlier_ > 0.0 && near(interval, outlier_)) {
            const double first = outlier_;
            restart_window(first);
            add(interval);
        } else {
            outlier_ = interval;
        }
        return;
    }
    outlier_ = 0.0;
    intervals_[next_] = interval;
    next_ = (next_ + 1) % kWindow;
    if (count_ < kWindow) ++count_;
}

void TempoTracker::restart_window(double interval) {
    intervals_[0] = interval;
    count_ = 1;
    next_ = 1;
    outlier_ = 0.0;
}

// The mean is summed afresh each time (24 additions) so no rounding builds up.
double TempoTracker::mean_interval() const {
    if (count_ == 0) return 0.0;
    double sum = 0.0;
    for (int i = 0; i < count_; ++i) sum += intervals_[i];
    return sum / count_;
}

uint32_t TempoTracker::timeout() const {
    constexpr double kLongest = 1 << 30;  // keeps `locked`'s signed comparison valid
    const double pulses = std::fmin(kTimeoutPulses * mean_interval(), kLongest);
    return pulses > timeout_ ? static_cast<uint32_t>(pulses) : timeout_;
}

bool TempoTracker::locked(uint32_t now) const {
    if (!have_last_ || count_ == 0) return false;
    // Signed: a pulse later in the period than `now` is still a recent pulse.
    const int32_t since = static_cast<int32_t>(now - last_);
    return since <= static_cast<int32_t>(timeout());
}

double TempoTracker::frames_per_step() const { return kPulsesPerStep * mean_interval(); }

// bpm = frames per second x 60 / (24 x mean interval)
double TempoTracker::bpm(int frames_per_second) const {
    const double mean = mean_interval();
    return mean > 0.0 ? frames_per_second * 60.0 / (24.0 * mean) : 0.0;
}

void TempoTracker::reset() {
    have_last_ = false;
    count_ = 0;
    next_ = 0;
    outlier_ = 0.0;
}

}  // namespace midi
