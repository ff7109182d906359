// A note that may hold several steps, for the voices whose steps carry accent, slide and
// tie bits (step_attrs.h): a step with a slide glides into the next step's note, a tied
// step holds the note before it, and neither starts the oscillator, envelope or filter
// sweep again; an accented note plays louder and brighter. Worked out at the step
// boundaries only: within a step a voice renders as it always does, its envelope and
// sweeps counting from the note's start (clock()).
//
// The model, after the classic bass-line box (where the accent adds to both the
// amplifier's and the filter's envelope, and a slide is an RC lag on the pitch voltage):
//   accent  level x (1 + accent amount); the filter sweep starts at
//           Filter_HiCutOff x (1 + accent amount), at most 0.4 x the rate
//   slide   ln(Hz / target) decays by exp(-1 / (slide time ms x rate)) a frame
//   a held note's envelope falls once over all the steps it holds
// With no bit set every step is a note of its own and renders bit for bit as before.
//
// Audio thread only.
#pragma once

#include <cstdint>

#include "engine/compose/step_attrs.h"
#include "engine/voices/generation.h"
#include "engine/voices/shared.h"

namespace SYNTH_NS {

struct StepClock;  // step_clock.h
struct Chain;      // effect_chain.h
using synth::sint;

class HeldNote {
  public:
    // What the voice gives at a block's start: its settings and the attribute cells of the
    // pattern row the clock plays.
    struct Setting {
        const sint* attrs;    // kPatternSteps cells
        float accent_amount;  // Accent_Amount
        float slide_ms;       // Slide_Time
        int32_t hi_cut;       // Filter_HiCutOff
        int rate;             // frames per second
    };

    // A block that finds the clock elsewhere than where the last one left it (the first
    // block, a state loaded, the rack started again) plays the step as a note of its own.
    void resume(const StepClock& clock, const Setting& s);
    // A new note at the clock's step: its length, its accent, and an accented sweep.
    void begin(const StepClock& clock, Chain& chain, const Setting& s);
    // At the boundary after step `ended`: true if the new step holds the note (the filter
    // sweep put back at `cut` and `coef`, where the note had it), a slide starting its glide
    // to `next_hz`.
    bool hold(const StepClock& clock, Chain& chain, const Setting& s, int ended, float cut,
              float coef, float next_hz);
    // The block has ended at the clock's step.
    void leave(const StepClock& clock);

    // The clock as the note sees it: frames since the note began, of a note whose length
    // is its steps' (each step lasts floor(NoteDur) + 1 frames, the last NoteDur).
    StepClock clock(const StepClock& c) const;
    float gain(const Setting& s) const { return accented_ ? 1.0f + s.accent_amount : 1.0f; }
    // Cycles per frame: a note that began at this step takes `cell_hz` afresh, as every
    // step did before notes held steps; a held note keeps its pitch, a glide where it is.
    float advance(float cell_hz, float transpose, int rate);
    bool gliding() const { return glide_ != 0.0f; }

    // The n frames of a glide, the phase running on from where it was: out[k] = wave(phase)
    // (held_glide.h, for the voices' sources).
    template <typename Wave>
    const float* glide_wave(float& phase, float& advance, int n, float transpose, const Setting& s,
                            Wave wave, float* out);

  private:
    static int32_t attrs_at(const Setting& s, int step);
    static int32_t steps_from(const StepClock& clock, const Setting& s);
    static float glide_decay(const Setting& s);

    int32_t step_ = -1;    // the step (and pattern row) the last block ended in;
    int32_t row_ = -1;     // -1: no note yet
    int32_t in_note_ = 0;  // steps of the note before the one playing
    int32_t steps_ = 1;    // steps the note holds, as worked out when it began
    float pitch_ = 0.0f;   // Hz (before Transpose) the note plays, or glides to
    float glide_ = 0.0f;   // ln(Hz now / pitch) while gliding, else 0
    bool accented_ = false;
};

}  // namespace SYNTH_NS
