// Where a note played on a keyboard lands in a pattern. Two ways of writing:
//   - while the pattern plays, a note goes to the step it falls in, rounded to the
//     nearest step start: one struck in the second half of a step belongs to the next
//     step (the player was early), and past the pattern's last step that is step 0;
//   - while it is stopped, step entry: each note (or rest) fills the entry step and the
//     entry moves to the next step, wrapping at the pattern's end.
// Pure arithmetic on whole numbers: safe on any thread, the rendering one included.
// The pitch a note writes is note_hz (note_names.h).
#pragma once

namespace synth {

// A step lasts floor(note_dur) + 1 frames (the step clock ends it once its frame count
// exceeds NoteDur); `step_sample` frames of step `step` have passed when the note comes.
// Returns the step the note is written to, inside 0 .. pattern_size - 1.
int nearest_step(int step, int step_sample, float note_dur, int pattern_size);

// The step entry point of one instrument's pattern, kept by the thread that writes it.
class StepEntry {
  public:
    int step() const { return step_; }
    // The step to fill now; the entry moves on to the next one.
    int take(int pattern_size);
    void go_to(int step) { step_ = step < 0 ? 0 : step; }

  private:
    int step_ = 0;
};

}  // namespace synth
