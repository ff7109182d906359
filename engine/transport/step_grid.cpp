#include "engine/transport/step_grid.h"

#include <algorithm>
#include <cmath>

#include "engine/transport/tempo.h"

namespace synth {

namespace {

// A boundary within this fraction of a frame of the period's first frame is on it: sums
// of beats land a few ulps either side of exact frames.
constexpr double kSnapFrames = 1e-6;
// A host states its tempo for the block it sends it with; a change inside the last block
// (a tempo map's point) moves the reading by up to the change over one block this long.
constexpr double kLongestBlock = 8192.0;

}  // namespace

StepPlace place_steps(double beat, double bpm, double rate) {
    StepPlace p;
    p.step_frames = synth::step_frames(rate, bpm);
    const double steps = std::fmax(beat, 0.0) * kStepsPerBeat;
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

int64_t frames_to_step(double beat, int64_t step, double bpm, double rate) {
    const double ahead =
        (static_cast<double>(step) - beat * kStepsPerBeat) * step_frames(rate, bpm);
    return static_cast<int64_t>(std::fmax(std::ceil(ahead - kSnapFrames), 0.0));
}

Followed BeatAnchor::follow(double reading, uint32_t frame, double bpm, double rate,
                            double coarseness) {
    if (anchored_) {
        const double since =
            static_cast<double>(static_cast<int32_t>(frame - frame_)) / (60.0 * rate);
        const double running = beat_ + since * bpm_;
        const double off = reading - running;
        if (std::fabs(off) <=
            2.0 * coarseness +
                std::fabs(bpm - bpm_) * std::clamp(since, 0.0, kLongestBlock / (60.0 * rate))) {
            // The same position: the running beat, pulled back to within the coarseness of
            // the reading when it has drifted further.
            beat_ = running + (off - std::clamp(off, -coarseness, coarseness));
            frame_ = frame;
            bpm_ = bpm;
            return {beat_, false};
        }
    }
    anchored_ = true;
    beat_ = reading;
    frame_ = frame;
    bpm_ = bpm;
    return {reading, true};
}

double BeatAnchor::beat_at(double reading, uint32_t frame, double bpm, double rate,
                           double coarseness) {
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

}  // namespace synth
