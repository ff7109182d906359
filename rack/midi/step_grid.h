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
// Never allocates; bounded time per call: safe in the process callback.
#pragma once

#include <cstdint>

namespace midi {

struct StepPlace {
    int64_t step = 0;          // sixteenths since the song's start at the period's first frame
    int32_t to_boundary = 1;   // frames from the period's first frame to the next step's first
    int32_t into_step = 0;     // whole frames of `step` before the period's first frame
    double step_frames = 0.0;  // frames a step lasts at the grid's tempo
};

// `beat`: quarter notes since the song's start at the period's first frame; `bpm` > 0,
// `rate` > 0 (frames per second). A beat before the start counts as the start.
StepPlace place_steps(double beat, double bpm, double rate);

class BeatAnchor {
public:
    // `reading`: the source's beat position at its frame `frame`; it may be off by up to
    // `coarseness` beats. Returns the beat position at `frame`.
    double beat_at(double reading, uint32_t frame, double bpm, double rate, double coarseness);
    void reset() { anchored_ = false; }

private:
    bool anchored_ = false;
    double beat_ = 0.0;
    uint32_t frame_ = 0;
    double bpm_ = 0.0;
};

}  // namespace midi
