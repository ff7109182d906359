// Tempo of an incoming MIDI clock, measured in frames from the pulses' event times.
//
// The step length is 6 pulses (a sixteenth at 24 pulses per quarter note). It is the mean
// of the last 24 pulse intervals (one beat), so timestamp jitter of J frames moves it by at
// most 2J / 24 frames per pulse, and a new steady tempo is followed exactly after one beat.
// An interval more than 20 % away from the mean is held back as an outlier (a lost or
// doubled pulse); a second outlier in a row within 20 % of the first is a real tempo
// change and starts the window again from the two. The clock counts as stopped when no pulse came
// for the longer of 4 pulse intervals and `timeout_frames` (0.25 s by default).
//
// Frames are an absolute counter that may wrap (differences are taken modulo 2^32).
// Never allocates; bounded time per call: safe in the process callback.
#pragma once

#include <cstdint>

namespace midi {

class TempoTracker {
  public:
    static constexpr int kPulsesPerStep = 6;
    static constexpr int kWindow = 24;

    // timeout_frames: a quarter of a second at the server's rate is a good choice.
    explicit TempoTracker(uint32_t timeout_frames = 11025) : timeout_(timeout_frames) {}

    void pulse(uint32_t frame);               // one clock pulse (F8) at this absolute frame
    bool locked(uint32_t now) const;          // a tempo is measured and pulses still arrive
    double frames_per_step() const;           // 6 x mean pulse interval; 0 before two pulses
    double bpm(int frames_per_second) const;  // the same as beats per minute
    void reset();                             // forget every pulse

  private:
    double mean_interval() const;
    uint32_t timeout() const;  // frames without a pulse after which the clock has stopped
    void add(double interval);
    void restart_window(double interval);

    uint32_t timeout_;
    uint32_t last_ = 0;  // frame of the last pulse
    bool have_last_ = false;
    double intervals_[kWindow] = {};
    int count_ = 0;         // intervals in the window (up to kWindow)
    int next_ = 0;          // where the next interval goes
    double outlier_ = 0.0;  // the previous interval, held back as an outlier; 0 none
};

}  // namespace midi
