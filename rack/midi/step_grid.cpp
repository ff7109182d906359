#include "rack/midi/step_grid.h"

#include <cmath>

#include "engine/tempo.h"

namespace midi {

namespace {

// A boundary within this fraction of a frame of the period's first frame is on it: sums
// of beats land a few ulps either side of exact frames.
constexpr double kSnapFrames = 1e-6;

}  // namespace

StepPlace place_steps(double beat, double bpm, double rate) {
    StepPlace p;
    p.step_frames = synth::step_frames(rate, bpm);
    const double steps = std::fmax(beat, 0.0) * synth::kStepsPerBeat;
    const double snap = kSnapFrames / p.step_frames;
    const double whole = std::floor(steps + snap);
    const double into = std::fmax(steps - whole, 0.0) * p.step_frames;  // frames of the step past
    p.step = static_cast<int64_t>(whole);
    p.into_step = static_cast<int32_t>(std::floor(into + kSnapFrames));
    // The next step begins on the first whole frame at or after its exact time.
    const double ahead = p.step_frames - into;
    p.to_boundary = static_cast<int32_t>(std::fmax(std::ceil(ahead - kSnapFrames), 1.0));
    return p;
}

double BeatAnchor::beat_at(double reading, uint32_t frame, double bpm, double rate, double coarseness) {
    if (anchored_ && bpm == bpm_) {
        // Frames wrap at 2^32: the difference in unsigned arithmetic stays right.
        const double since = static_cast<double>(static_cast<int32_t>(frame - frame_));
        const double beat = beat_ + since * bpm / (60.0 * rate);
        if (std::fabs(beat - reading) <= coarseness) return beat;
    }
    anchored_ = true;
    beat_ = reading;
    frame_ = frame;
    bpm_ = bpm;
    return reading;
}

}  // namespace midi
