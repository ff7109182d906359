#include "engine/transport/external_control.h"

#include <algorithm>

#include "engine/tables/kinds.h"
#include "engine/transport/tempo.h"
#include "engine/voices/step_clock.h"
#include "engine/voices/swing.h"

namespace SYNTH_NS {

namespace {

// The step a position falls on in this instrument's pattern.
int step_of(const INSTRUMENT& instrument, int position) {
    const int size = instrument.pattern_length();
    return ((position % size) + size) % size;
}

constexpr float kLongestStep = 1e9f;  // keeps the forced Step_Sample inside an int

// The bar count follows the outside clock: `position` is the step now under way.
void set_bar(INSTRUMENT& instrument, int64_t position) {
    const int64_t bar = synth::kStepsPerBar;
    instrument.set_bar_step(static_cast<int>(((position % bar) + bar) % bar));
}

int32_t swing_of(const INSTRUMENT& instrument) {
    return synth::played_swing(instrument.Swing, Rack_Swing);
}

// Frames a straight step lasts on the step clock (it ends once its count passes NoteDur).
int64_t straight_frames(const INSTRUMENT& instrument) {
    return static_cast<int64_t>(std::clamp(instrument.NoteDur.get(), 0.0f, kLongestStep)) + 1;
}

// The outside grid is straight: where its sixteenth `position`, whose successor begins
// `to_boundary` frames on, is on the swung grid. An even sixteenth begins where the grid
// has it and lasts E frames; an odd one begins E - F frames late (swing.h).
struct Place {
    int64_t position;
    int to_boundary;
    int last;  // the frame count the step ends after (its frames less one)
};
Place swung_place(const INSTRUMENT& instrument, int64_t position, int to_boundary) {
    const int64_t f = straight_frames(instrument);
    const int32_t swing = swing_of(instrument);
    if (swing <= synth::kSwingStraight) return {position, to_boundary, static_cast<int>(f - 1)};
    const int64_t e = synth::swung_first_frames(f, swing);
    const int64_t into = std::max<int64_t>(0, f - to_boundary);  // frames of the grid's step
    const bool odd = (position & 1) != 0;
    if (!odd) return {position, static_cast<int>(e - into), static_cast<int>(e - 1)};
    if (f + into < e)
        return {position - 1, static_cast<int>(e - f - into), static_cast<int>(e - 1)};
    return {position, to_boundary, static_cast<int>(2 * f - e - 1)};
}

}  // namespace

bool swing_delays(const INSTRUMENT& instrument, int64_t position) {
    return (position & 1) != 0 && swing_of(instrument) > synth::kSwingStraight;
}

int straight_into_step(const INSTRUMENT& instrument) {
    const int into = instrument.Step_Sample;
    const int32_t swing = swing_of(instrument);
    if (swing <= synth::kSwingStraight || into < 0) return into;
    const int64_t f = straight_frames(instrument);
    const int64_t late = synth::swung_first_frames(f, swing) - f;
    // An even step's count runs on into the straight odd sixteenth; an odd step began late.
    const int64_t straight = odd_sixteenth(instrument, instrument.Step) ? into + late
                             : into >= f                                ? into - f
                                                                        : into;
    return static_cast<int>(std::min<int64_t>(straight, INT32_MAX));
}

void begin_step(INSTRUMENT& instrument, int position, bool force) {
    // A swung odd sixteenth begins late: on the clock's sixteenth the even step before it
    // goes on, counted from where the clock had it begin.
    if (swing_delays(instrument, position) &&
        instrument.Step.get() == step_of(instrument, position - 1)) {
        instrument.Step_Sample = static_cast<int>(straight_frames(instrument));
        set_bar(instrument, static_cast<int64_t>(position) - 1);
        return;
    }
    const float length = instrument.NoteDur;
    const int step = step_of(instrument, position);
    if (force || static_cast<float>(instrument.Step_Sample.get()) >= length / 2.0f) {
        // One step back, and a count the next frame carries past NoteDur: the step clock
        // then advances into `step` itself, with everything a boundary does.
        const int size = instrument.pattern_length();
        instrument.Step = (step + size - 1) % size;
        const float past = std::clamp(length, 0.0f, kLongestStep);
        instrument.Step_Sample = std::max(instrument.Step_Sample.get(), static_cast<int>(past));
        set_bar(instrument, static_cast<int64_t>(position) - 1);
    } else {
        instrument.Step = step;
        instrument.Step_Sample = 0;
        set_bar(instrument, position);
    }
}

void locate_step(INSTRUMENT& instrument, int position) {
    instrument.Step = step_of(instrument, position);
    instrument.Step_Sample = 0;
    set_bar(instrument, position);
}

void place_step(INSTRUMENT& instrument, int64_t grid_position, int grid_to_boundary) {
    const Place swung = swung_place(instrument, grid_position, grid_to_boundary);
    const int64_t position = swung.position;
    const int to_boundary = swung.to_boundary;
    const int64_t size = instrument.pattern_length();
    const int step = static_cast<int>(((position % size) + size) % size);
    const int last = swung.last;
    const int previous = static_cast<int>((step + size - 1) % size);
    const bool just_begun = to_boundary >= last;  // the grid's step began a frame ago at most
    if (instrument.Step.get() == previous && just_begun) {
        instrument.Step_Sample = std::max(instrument.Step_Sample.get(), last);
        set_bar(instrument, position - 1);
        return;
    }
    set_bar(instrument, position);
    if (instrument.Step.get() != step) instrument.Step = step;
    // The step ends on the frame its count passes NoteDur: after `to_boundary` frames.
    instrument.Step_Sample = std::max(0, last + 1 - to_boundary);
}

void set_own_tempo(INSTRUMENT& instrument, float bpm, int rate) {
    instrument.NoteDur = synth::note_duration(rate, bpm);
    const KindDescriptor* kind = kind_of(instrument);
    if (kind != nullptr && kind->own_tempo != nullptr) *kind->own_tempo(instrument) = bpm;
}

void transpose(INSTRUMENT& instrument, float factor) {
    const KindDescriptor* kind = kind_of(instrument);
    if (kind != nullptr && kind->transpose != nullptr) *kind->transpose(instrument) = factor;
}

void strike(INSTRUMENT& instrument) {
    const KindDescriptor* kind = kind_of(instrument);
    if (kind != nullptr && kind->strike != nullptr) kind->strike(instrument);
}

}  // namespace SYNTH_NS
