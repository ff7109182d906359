// The rack's steps driven by an incoming MIDI clock: Start, Stop, Continue, Song Position
// Pointer and the pulses, turned into what the rack does at which frame. Tempo comes from
// the TempoTracker inside.
//
//   Start (FA)     the next pulse restarts every pattern at step 0 and plays on
//   Stop (FC)      steps hold where they are and the voices fall silent, at once
//   Continue (FB)  the next pulse goes on from the held (or pointed) position
//   SPP (F2)       moves the position to the given sixteenth
//   pulse (F8)     measures the tempo; every 6th pulse while playing is a step boundary
//
// Never allocates; bounded time per call: safe in the process callback.
#pragma once

#include <cstdint>

#include "rack/midi/message.h"
#include "rack/midi/tempo_tracker.h"

namespace midi {

struct ClockAction {
    enum Type : uint8_t {
        None,
        Restart,   // play from sixteenth 0 at `frame`
        Stop,      // hold the steps, silence the voices
        Continue,  // play on from sixteenth `position` at `frame`
        Locate,    // move to sixteenth `position` (steps keep their state)
        Step,      // sixteenth `position` begins at `frame` (while playing)
    };
    Type type = None;
    uint32_t frame = 0;    // frame inside the period of the message that caused it
    int32_t position = 0;  // sixteenths since the song's start
};

class ClockFollower {
  public:
    explicit ClockFollower(uint32_t timeout_frames = 11025) : tempo_(timeout_frames) {}

    // One decoded message; `now` is the absolute frame of the period's start, so the
    // message happens at now + m.frame. Messages other than the clock ones give None.
    ClockAction on_message(const Message& m, uint32_t now);

    // True while an incoming clock drives the rack's tempo (pulses keep arriving).
    bool driving(uint32_t now) const { return tempo_.locked(now); }
    bool playing() const { return playing_; }
    double frames_per_step() const { return tempo_.frames_per_step(); }

  private:
    ClockAction on_pulse(uint32_t frame_in_period, uint32_t now);

    TempoTracker tempo_;
    enum class Pending : uint8_t { None, Start, Continue } pending_ = Pending::None;
    bool playing_ = false;
    int32_t pulses_ = 0;  // pulses since the song's start (6 per sixteenth)
};

}  // namespace midi
