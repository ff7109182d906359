#include "engine/transport/external_control.h"

#include <algorithm>

#include "engine/tables/kinds.h"
#include "engine/transport/tempo.h"

namespace SYNTH_NS {

namespace {

// The step a position falls on in this instrument's pattern.
int step_of(const INSTRUMENT& instrument, int position) {
    const int size = std::max(1, instrument.Pattern_Size.get());
    return ((position % size) + size) % size;
}

constexpr float kLongestStep = 1e9f;  // keeps the forced Step_Sample inside an int

// The bar count follows the outside clock: `position` is the step now under way.
void set_bar(INSTRUMENT& instrument, int64_t position) {
    const int64_t bar = synth::kStepsPerBar;
    instrument.set_bar_step(static_cast<int>(((position % bar) + bar) % bar));
}

}  // namespace

void begin_step(INSTRUMENT& instrument, int position, bool force) {
    const float length = instrument.NoteDur;
    const int step = step_of(instrument, position);
    if (force || static_cast<float>(instrument.Step_Sample.get()) >= length / 2.0f) {
        // One step back, and a count the next frame carries past NoteDur: the step clock
        // then advances into `step` itself, with everything a boundary does.
        const int size = std::max(1, instrument.Pattern_Size.get());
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

void place_step(INSTRUMENT& instrument, int64_t position, int to_boundary) {
    const int64_t size = std::max(1, instrument.Pattern_Size.get());
    const int step = static_cast<int>(((position % size) + size) % size);
    const int last =
        static_cast<int>(std::clamp(instrument.NoteDur.get(), 0.0f, kLongestStep));  // floor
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
