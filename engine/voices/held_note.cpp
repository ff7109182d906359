#include "engine/voices/held_note.h"

#include <algorithm>
#include <cmath>

#include "engine/voices/effect_chain.h"

namespace SYNTH_NS {

int32_t HeldNote::attrs_at(const Setting& s, int step) {
    return s.attrs[synth::step_index(step)].get();
}

// Steps the note starting at the clock's step holds: one, and one more for each step a
// slide leads into or a tie holds, round the pattern at most once.
int32_t HeldNote::steps_from(const StepClock& clock, const Setting& s) {
    const int size = std::clamp(clock.pattern_size, 1, synth::kPatternSteps);
    int step = clock.cell();
    int n = 1;
    while (n < size) {
        const int next = (step + 1) % size;
        if ((attrs_at(s, step) & synth::kSlide) == 0 && (attrs_at(s, next) & synth::kTie) == 0)
            break;
        ++n;
        step = next;
    }
    return n;
}

void HeldNote::resume(const StepClock& clock, const Setting& s) {
#if SYNTH_DESK
    const bool same = step_ == clock.cell() && row_ == clock.row();
#else
    const bool same = step_ == clock.cell();
#endif
    if (same) return;
    in_note_ = 0;
    steps_ = steps_from(clock, s);
    glide_ = 0.0f;
    accented_ = (attrs_at(s, clock.cell()) & synth::kAccent) != 0;
}

void HeldNote::begin(const StepClock& clock, Chain& chain, const Setting& s) {
    in_note_ = 0;
    steps_ = steps_from(clock, s);
    glide_ = 0.0f;
    accented_ = (attrs_at(s, clock.cell()) & synth::kAccent) != 0;
    if (!accented_ || !chain.filter_on) return;
    const float top = 0.4f * static_cast<float>(s.rate);
    const float cut = static_cast<float>(s.hi_cut) * (1.0f + s.accent_amount);
    chain.now.cut = std::max(static_cast<float>(s.hi_cut), std::min(cut, top));
    chain.now.coef = filter_coefficient(chain.now.cut, s.rate);
}

bool HeldNote::hold(const StepClock& clock, Chain& chain, const Setting& s, int ended, float cut,
                    float coef, float next_hz) {
    const bool slide = (attrs_at(s, ended) & synth::kSlide) != 0;
    const bool tie = (attrs_at(s, clock.cell()) & synth::kTie) != 0;
    if ((!slide && !tie) || in_note_ + 1 >= synth::kPatternSteps) return false;
    in_note_ += 1;
    steps_ = std::max(steps_, in_note_ + 1);
    if (chain.filter_on) {
        chain.now.cut = cut;
        chain.now.coef = coef;
    }
    if (tie) return true;  // the same pitch goes on
    const float from = pitch_ * std::exp(glide_);
    pitch_ = next_hz;
    // A glide runs between two pitches; to or from a rest (0 Hz) the pitch just changes.
    const float g = from > 0.0f && next_hz > 0.0f ? std::log(from / next_hz) : 0.0f;
    glide_ = std::isfinite(g) && glide_decay(s) > 0.0f ? g : 0.0f;
    return true;
}

void HeldNote::leave(const StepClock& clock) {
    step_ = clock.cell();
#if SYNTH_DESK
    row_ = clock.row();
#endif
}

StepClock HeldNote::clock(const StepClock& c) const {
    if (in_note_ == 0 && steps_ <= 1) return c;
    const float dur = c.note_dur;
    if (!(dur >= 0.0f && dur < 16777216.0f)) return c;
    const int32_t whole = static_cast<int32_t>(dur) + 1;
    return StepClock(c, in_note_ * whole + c.step_sample,
                     dur + static_cast<float>((steps_ - 1) * whole));
}

float HeldNote::advance(float cell_hz, float transpose, int rate) {
    if (in_note_ == 0 && glide_ == 0.0f) pitch_ = cell_hz;
    if (glide_ != 0.0f) return pitch_ * std::exp(glide_) * transpose / static_cast<float>(rate);
    return pitch_ * transpose / static_cast<float>(rate);
}

// What ln(Hz / target) keeps of itself a frame: exp(-1 / (slide time ms x rate)); 0 (no
// glide) for a time of 0 or less.
float HeldNote::glide_decay(const Setting& s) {
    if (!(s.slide_ms > 0.0f)) return 0.0f;
    const float d = std::exp(-1000.0f / (s.slide_ms * static_cast<float>(s.rate)));
    return std::isfinite(d) ? d : 0.0f;
}

}  // namespace SYNTH_NS
