// The rack's steps driven by JACK transport instead of MIDI clock: the transport's rolling
// state and tempo turned into the same actions as the clock follower's.
//
//   stopped -> rolling   Restart at sixteenth 0, or Continue from the transport's position
//   rolling -> stopped   Stop
//   a jump in position   Locate (more than one step away from where the steps should be)
// Never allocates; bounded time per call: safe in the process callback.
#pragma once

#include <cstdint>

#include "rack/midi/clock_follower.h"
#include "sound/transport.h"

namespace midi {

// What the output reads from the server's transport for one period.
using TransportState = fsound::TransportState;

class TransportFollower {
  public:
    // One period's transport state; the action happens at the period's first frame.
    ClockAction update(const TransportState& state);

    bool rolling() const { return rolling_; }
    // Frames per sixteenth at the transport's tempo; 0 when it gives none (no BBT).
    double frames_per_step(double frames_per_second) const;

  private:
    bool rolling_ = false;
    double bpm_ = 0.0;
    int32_t last_position_ = 0;  // sixteenth of the previous period
    bool have_position_ = false;
};

// The transport's position in beats (quarter notes) from the song's start, to its whole
// ticks: (bar - 1) x beats_per_bar + (beat - 1) + tick / ticks_per_beat.
double beat_of(const TransportState& state);

// The transport's position in sixteenths: (bar - 1) x beats_per_bar x 4 + (beat - 1) x 4
// + trunc(tick x 4 / ticks_per_beat).
int32_t sixteenth_of(const TransportState& state);

}  // namespace midi
