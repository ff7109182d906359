#include "engine/compose/step_record.h"

#include <cmath>

#include "engine/compose/pattern_bank.h"

namespace synth {

namespace {

// A pattern size outside the bank (a tool or an old state file may write one) still
// gives a step inside it.
int steps_in(int pattern_size) {
    if (pattern_size < 1) return 1;
    return pattern_size > kPatternSteps ? kPatternSteps : pattern_size;
}

// The step after `step` as the step clock moves on: past the pattern's end, step 0.
int after(int step, int pattern_size) { return step + 1 >= steps_in(pattern_size) ? 0 : step + 1; }

// Frames in one step; a broken length (NaN, negative) counts as one frame.
int step_frames(float note_dur) {
    if (!(note_dur >= 0.0f)) return 1;
    if (note_dur > 1e9f) return 1000000000;
    return static_cast<int>(std::floor(note_dur)) + 1;
}

}  // namespace

int nearest_step(int step, int step_sample, float note_dur, int pattern_size) {
    // The cell the clock plays for a step number outside the bank is cell 0.
    const int here = step_index(step);
    const int frames = step_frames(note_dur);
    const int into = step_sample < 0 ? 0 : step_sample;
    // 2 * into >= frames, without overflow for any count.
    const bool late_half = into >= frames - into;
    return late_half ? after(here, pattern_size) : here;
}

int StepEntry::take(int pattern_size) {
    const int now = step_ < steps_in(pattern_size) ? step_ : 0;
    step_ = after(now, pattern_size);
    return now;
}

}  // namespace synth
