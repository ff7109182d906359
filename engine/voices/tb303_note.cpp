// The TB303's notes across steps: a step with a slide glides into the next step's note,
// a tied step holds the note before it, and neither starts the oscillator, envelope or
// filter sweep again; an accented note plays louder and brighter. Worked out at the step
// boundaries only: within a step the voice renders as it always does, its envelope and
// sweeps counting from the note's start.
//
// The model, after the classic bass-line box (where the accent adds to both the
// amplifier's and the filter's envelope, and a slide is an RC lag on the pitch voltage):
//   accent  level x (1 + Accent_Amount); the filter sweep starts at
//           Filter_HiCutOff x (1 + Accent_Amount), at most 0.4 x the rate
//   slide   ln(Hz / target) decays by exp(-1 / (Slide_Time ms x rate)) a frame
//   a held note's envelope falls once over all the steps it holds
#include <algorithm>
#include <cmath>

#include "engine/voices/effect_chain.h"
#include "engine/voices/tb303.h"

namespace SYNTH_NS {

int32_t TB303::step_attrs(const StepClock& clock, int step) const {
    const int s = synth::step_index(step);
#if SYNTH_DESK
    return Step_Attrs[clock.row()][s].get();
#else
    (void)clock;
    return Step_Attrs[s].get();
#endif
}

// Steps the note starting at the clock's step holds: one, and one more for each step a
// slide leads into or a tie holds, round the pattern at most once.
int32_t TB303::note_steps(const StepClock& clock) const {
    const int size = std::clamp(clock.pattern_size, 1, synth::kPatternSteps);
    int s = clock.cell();
    int n = 1;
    while (n < size) {
        const int next = (s + 1) % size;
        if ((step_attrs(clock, s) & synth::kSlide) == 0 &&
            (step_attrs(clock, next) & synth::kTie) == 0)
            break;
        ++n;
        s = next;
    }
    return n;
}

// A block that finds the clock elsewhere than where the last one left it (the first
// block, a state loaded, the rack started again) plays the step as a note of its own.
void TB303::resume_note(const StepClock& clock) {
#if SYNTH_DESK
    const bool same = held_.step == clock.cell() && held_.row == clock.row();
#else
    const bool same = held_.step == clock.cell();
#endif
    if (same) return;
    held_.in_note = 0;
    held_.steps = note_steps(clock);
    held_.glide = 0.0f;
    held_.accented = (step_attrs(clock, clock.cell()) & synth::kAccent) != 0;
}

// A new note at the clock's step: its length, its accent, and an accented sweep.
void TB303::begin_note(const StepClock& clock, Chain& chain) {
    held_.in_note = 0;
    held_.steps = note_steps(clock);
    held_.glide = 0.0f;
    held_.accented = (step_attrs(clock, clock.cell()) & synth::kAccent) != 0;
    if (!held_.accented || !chain.filter_on) return;
    const float top = 0.4f * static_cast<float>(rate());
    const float cut = static_cast<float>(Filter_HiCutOff.get()) * (1.0f + Accent_Amount.get());
    chain.now.cut = std::max(static_cast<float>(Filter_HiCutOff.get()), std::min(cut, top));
    chain.now.coef = filter_coefficient(chain.now.cut, rate());
}

// At the boundary after step `ended`: true if the new step holds the note (the filter
// sweep put back where the note had it, `cut` and `coef`), a slide starting its glide.
bool TB303::hold_note(const StepClock& clock, Chain& chain, int ended, float cut, float coef) {
    const bool slide = (step_attrs(clock, ended) & synth::kSlide) != 0;
    const bool tie = (step_attrs(clock, clock.cell()) & synth::kTie) != 0;
    if ((!slide && !tie) || held_.in_note + 1 >= synth::kPatternSteps) return false;
    held_.in_note += 1;
    held_.steps = std::max(held_.steps, held_.in_note + 1);
    if (chain.filter_on) {
        chain.now.cut = cut;
        chain.now.coef = coef;
    }
    if (tie) return true;  // the same pitch goes on
    const float from = held_.pitch * std::exp(held_.glide);
    const float to = note(clock);
    held_.pitch = to;
    // A glide runs between two pitches; to or from a rest (0 Hz) the pitch just changes.
    const float g = from > 0.0f && to > 0.0f ? std::log(from / to) : 0.0f;
    held_.glide = std::isfinite(g) && glide_decay() > 0.0f ? g : 0.0f;
    return true;
}

// The clock as the note sees it: the frames since the note began, of a note whose length
// is its steps' (each step lasts floor(NoteDur) + 1 frames, the last NoteDur).
StepClock TB303::note_clock(const StepClock& clock) const {
    if (held_.in_note == 0 && held_.steps <= 1) return clock;
    const float dur = clock.note_dur;
    if (!(dur >= 0.0f && dur < 16777216.0f)) return clock;
    const int32_t whole = static_cast<int32_t>(dur) + 1;
    return StepClock(clock, held_.in_note * whole + clock.step_sample,
                     dur + static_cast<float>((held_.steps - 1) * whole));
}

float TB303::note_gain() const { return held_.accented ? 1.0f + Accent_Amount.get() : 1.0f; }

// Cycles per frame: a note that began at this step reads its cell afresh, as every step
// did before notes held steps; a held note keeps its pitch, a glide where it is now.
float TB303::note_advance(const StepClock& clock, float transpose) {
    if (held_.in_note == 0 && held_.glide == 0.0f) held_.pitch = note(clock);
    if (held_.glide != 0.0f)
        return held_.pitch * std::exp(held_.glide) * transpose / static_cast<float>(rate());
    return held_.pitch * transpose / static_cast<float>(rate());
}

// What ln(Hz / target) keeps of itself a frame: exp(-1 / (Slide_Time ms x rate)); 0 (no
// glide) for a time of 0 or less.
float TB303::glide_decay() const {
    const float ms = Slide_Time.get();
    if (!(ms > 0.0f)) return 0.0f;
    const float d = std::exp(-1000.0f / (ms * static_cast<float>(rate())));
    return std::isfinite(d) ? d : 0.0f;
}

}  // namespace SYNTH_NS
