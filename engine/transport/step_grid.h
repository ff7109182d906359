// The rack's steps placed on an outside beat grid (a server's transport, a network
// session's beat phase), once per period: from the beat position at the period's first
// frame and the grid's tempo, which sixteenth the rack is in and on which frame of the
// period the next one begins. Applied each period, the steps never wander from the grid:
// nothing is carried from one period to the next but the grid's own position.
//
// BeatAnchor turns coarse readings of a position (a transport's whole ticks) into a
// frame-exact one: anchored on a reading, it advances by the frames the source counts at
// the source's tempo, and takes a new anchor when a reading disagrees by more than the
// readings' own coarseness (a locate, a tempo change).
// A plug-in host's positions come every block, rounded (to a tick of 1/1920 beat, say),
// and with the tempo the host has from that block on: BeatAnchor::follow takes a reading
// that agrees with the running beat as the same position (kept within the readings'
// coarseness, so a ramp's small drift never adds up to a jump), re-bases on a new tempo
// without a jump, and reports a jump only for a real locate.
// Never allocates; bounded time per call: safe in the process callback.
#pragma once

#include <cstdint>

namespace synth {

struct StepPlace {
    int64_t step = 0;          // sixteenths since the song's start at the period's first frame
    int32_t to_boundary = 1;   // frames from the period's first frame to the next step's first
    int32_t into_step = 0;     // whole frames of `step` before the period's first frame
    double step_frames = 0.0;  // frames a step lasts at the grid's tempo
};

// `beat`: quarter notes since the song's start at the period's first frame; `bpm` > 0,
// `rate` > 0 (frames per second). A beat before the start counts as the start.
StepPlace place_steps(double beat, double bpm, double rate);

// Frames from the frame at `beat` to the first whole frame at or after the start of
// sixteenth `step` (0 when it has begun already), at `bpm`.
int64_t frames_to_step(double beat, int64_t step, double bpm, double rate);

// What BeatAnchor::follow makes of a reading.
struct Followed {
    double beat;  // the beat position at the reading's frame
    bool jumped;  // the reading is somewhere else: a locate (or the first reading)
};

class BeatAnchor {
  public:
    // `reading`: the source's beat position at its frame `frame`; it may be off by up to
    // `coarseness` beats. Returns the beat position at `frame`.
    double beat_at(double reading, uint32_t frame, double bpm, double rate, double coarseness);
    // `reading`: a host's beat position at its frame, rounded by up to `coarseness`
    // beats; `bpm`: the tempo from there on (the beats before it ran at the last tempo).
    // A reading within twice the coarseness of the running beat (plus what a tempo change
    // somewhere since the last reading explains) is the same position.
    Followed follow(double reading, uint32_t frame, double bpm, double rate, double coarseness);
    void reset() { anchored_ = false; }

  private:
    bool anchored_ = false;
    double beat_ = 0.0;
    uint32_t frame_ = 0;
    double bpm_ = 0.0;
};

}  // namespace synth
