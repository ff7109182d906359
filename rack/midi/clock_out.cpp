#include "rack/midi/clock_out.h"

#include <cmath>

namespace midi {

namespace {

constexpr uint8_t kClock = 0xF8, kStart = 0xFA, kStop = 0xFC;
// A pulse time this close above a whole frame is that frame: sums of fractions land a
// few ulps off exact frames.
constexpr double kSnap = 1e-6;

}  // namespace

// frames per pulse = frames_per_second x 60 / (24 x bpm), at least one frame.
void ClockOut::set_tempo(double bpm, double frames_per_second) {
    if (!(bpm > 0.0) || !(frames_per_second > 0.0)) {
        frames_per_pulse_ = 0.0;
        return;
    }
    frames_per_pulse_ = std::fmax(frames_per_second * 60.0 / (24.0 * bpm), 1.0);
}

void ClockOut::start() {
    send_start_ = true;
    send_stop_ = false;
}

void ClockOut::stop() {
    send_stop_ = running_ || send_start_;  // Stop only after a Start
    send_start_ = false;
}

int ClockOut::period(uint32_t length, OutEvent* out, int capacity) {
    int n = 0;
    const auto put = [&](uint32_t frame, uint8_t byte) {
        if (n < capacity) out[n++] = OutEvent{frame, byte};
    };
    if (send_stop_) {
        put(0, kStop);
        send_stop_ = running_ = false;
    }
    if (send_start_) {
        put(0, kStart);
        send_start_ = false;
        running_ = true;
        next_ = 0.0;
    }
    if (!running_ || frames_per_pulse_ <= 0.0) {
        next_ = 0.0;  // a tempo given later starts with a pulse at once
        return n;
    }
    for (;;) {
        const double frame = std::ceil(next_ - kSnap);
        if (frame >= length) break;
        put(static_cast<uint32_t>(frame < 0.0 ? 0.0 : frame), kClock);
        next_ += frames_per_pulse_;
    }
    next_ -= length;
    return n;
}

}  // namespace midi
