// MIDI clock sent on the rack's own steps: 6 pulses per step (24 per quarter note), the
// first on the frame where the step begins, the others at whole frames between, plus
// Start when playing starts, Stop when it ends, and Song Position + Continue for a
// follower that joins while the clock runs.
//
// Each period is given the step clock's phase as the instruments hold it at the period's
// first frame (frames already in the step, frames a step lasts), so the pulses fall on
// the frames the rack really plays: no drift from the audio however long it runs or
// however the tempo changes. Never allocates; bounded time per call: safe in the process
// callback.
#pragma once

#include <cstdint>

namespace midi {

struct OutEvent {
    uint32_t frame;  // offset inside the period
    uint8_t byte;    // 0xF8 clock, 0xFA start, 0xFB continue, 0xFC stop, 0xF2 song position
    uint8_t data[2] = {0, 0};  // the song position's two 7-bit bytes, low first
    uint8_t size = 1;
};

// Where the step clock stands at a period's first frame.
struct StepPhase {
    int32_t into_step = 0;    // frames of the current step already played
    int32_t step_frames = 0;  // frames a step lasts; <= 0 sends no pulses
};

class ClockOut {
  public:
    void start();  // Start at the beginning of the next period; pulses from the next step
    void stop();   // Stop at the beginning of the next period, then no pulses
    // A follower has just connected: at the next step boundary it gets Song Position
    // (the step about to begin) and Continue, just before that step's first pulse.
    void join() { join_ = running_ || send_start_; }
    // Runs on without a Start: followers get Song Position `position` and Continue at
    // the next step boundary, that step being `position` (a transport's Continue, the
    // rack's own clock back after an outside one).
    void resume(int32_t position);

    // The events of a period of `length` frames, in frame order, into out (up to
    // `capacity`; events beyond it are dropped, the timing goes on). Returns the count.
    int period(uint32_t length, const StepPhase& phase, OutEvent* out, int capacity);

    bool running() const { return running_; }

  private:
    int64_t now_ = 0;                 // absolute frame of this period's start
    int64_t step_start_ = INT64_MIN;  // absolute frame where the last seen step began
    int sent_ = 0;                    // pulses of that step already sent
    int32_t position_ = -1;           // the step last begun since Start (-1: none yet)
    bool running_ = false;
    bool send_start_ = false;
    bool send_stop_ = false;
    bool join_ = false;
    bool fresh_ = false;  // Start was sent and no step has begun since
};

// Frames the step clock lets a step last when its length is `note_dur`: a step ends on
// the frame its count first exceeds the length (engine/step_clock.h).
int32_t whole_step_frames(float note_dur);

}  // namespace midi
