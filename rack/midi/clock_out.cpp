#include "rack/midi/clock_out.h"

#include <algorithm>
#include <cmath>

namespace midi {

namespace {

constexpr uint8_t kClock = 0xF8, kStart = 0xFA, kContinue = 0xFB, kStop = 0xFC,
                  kSongPosition = 0xF2;
constexpr int kPulsesPerStep = 6;
constexpr int32_t kSongPositions = 1 << 14;  // a 14-bit count of sixteenths

}  // namespace

int32_t whole_step_frames(float note_dur) {
    if (!(note_dur < 1e9f)) return 1000000000;
    return note_dur < 0.0f ? 1 : static_cast<int32_t>(std::floor(note_dur)) + 1;
}

void ClockOut::start() {
    send_start_ = true;
    send_stop_ = false;
    join_ = false;
}

void ClockOut::stop() {
    send_stop_ = running_ || send_start_;  // Stop only after a Start
    send_start_ = false;
    join_ = false;
}

void ClockOut::resume(int32_t position) {
    send_stop_ = send_start_ = false;
    running_ = join_ = fresh_ = true;
    position_ = position - 1;
}

// The pulses of one step: pulse k at the step's first frame + floor(k x frames / 6).
int ClockOut::period(uint32_t length, const StepPhase& phase, OutEvent* out, int capacity) {
    int n = 0;
    const auto put = [&](int64_t at, uint8_t byte) {
        if (n < capacity) out[n++] = OutEvent{static_cast<uint32_t>(at - now_), byte};
    };
    if (send_stop_) {
        put(now_, kStop);
        send_stop_ = running_ = false;
    }
    if (send_start_) {
        put(now_, kStart);
        send_start_ = false;
        running_ = true;
        fresh_ = true;
        position_ = -1;
    }
    const int64_t end = now_ + length;
    const int64_t step = phase.step_frames;
    const auto pulse_at = [step](int64_t first, int k) {
        return first + k * step / kPulsesPerStep;
    };
    if (running_ && step > 0) {
        // The step clock ends a step on the frame its count passes the length: a count
        // already there (a forced boundary) ends it after the first frame.
        const int64_t into = phase.into_step < 0 ? 0 : phase.into_step;
        const int64_t begun = now_ + (into < step ? step - into : 1) - step;
        if (begun != step_start_ || fresh_) {
            // A step not seen before (the first, or a tempo change moved the grid): its
            // pulses due before this period are past. After Start the followers begin on
            // a step's first pulse, so a step already under way sends none.
            step_start_ = begun;
            sent_ = 0;
            while (sent_ < kPulsesPerStep && pulse_at(begun, sent_) < now_) ++sent_;
            if (sent_ == 0) position_ += 1;
            if (fresh_ && sent_ != 0) sent_ = kPulsesPerStep;
            fresh_ = false;
        }
        for (int64_t s = step_start_; s < end; s += step) {
            if (s != step_start_) {
                step_start_ = s;
                sent_ = 0;
                position_ += 1;
            }
            for (; sent_ < kPulsesPerStep && pulse_at(s, sent_) < end; ++sent_) {
                // A faster tempo may put pulses of the running step before this period:
                // they go out at its first frame, so followers still count six a step.
                const int64_t at = std::max(pulse_at(s, sent_), now_);
                if (sent_ == 0 && join_) {
                    const int32_t p = position_ % kSongPositions;
                    if (n < capacity) {
                        out[n++] =
                            OutEvent{static_cast<uint32_t>(at - now_),
                                     kSongPosition,
                                     {static_cast<uint8_t>(p & 0x7F), static_cast<uint8_t>(p >> 7)},
                                     3};
                    }
                    put(at, kContinue);
                    join_ = false;
                }
                put(at, kClock);
            }
        }
    }
    now_ = end;
    return n;
}

}  // namespace midi
