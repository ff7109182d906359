// MIDI clock sent at the rack's own tempo: 24 pulses per quarter note at exact frames of
// each period, plus Start when playing starts and Stop when it ends.
//
// The time to the next pulse is kept with its fraction from period to period, so pulses
// never drift from k x 60 x rate / (24 x BPM) however odd the period sizes; a pulse falls
// on the first whole frame at or after its exact time. A tempo change applies from the
// next pulse on. Never allocates; bounded time per call: safe in the process callback.
#pragma once

#include <cstdint>

namespace midi {

struct OutEvent {
    uint32_t frame;  // offset inside the period
    uint8_t byte;    // 0xF8 clock, 0xFA start, 0xFC stop
};

class ClockOut {
public:
    // Frames per pulse = frames_per_second x 60 / (24 x bpm); a tempo <= 0 sends no pulses.
    void set_tempo(double bpm, double frames_per_second);
    void start();  // Start and the first pulse at the beginning of the next period
    void stop();   // Stop at the beginning of the next period, then no pulses

    // The events of a period of `length` frames, in frame order, into out (up to
    // `capacity`; events beyond it are dropped, the timing goes on). Returns the count.
    int period(uint32_t length, OutEvent* out, int capacity);

    bool running() const { return running_; }

private:
    double frames_per_pulse_ = 0.0;
    double next_ = 0.0;  // frames from this period's start to the next pulse
    bool running_ = false;
    bool send_start_ = false;
    bool send_stop_ = false;
};

}  // namespace midi
