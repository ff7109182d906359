#include "rack/midi/cc_table.h"

#include <cmath>

namespace SYNTH_NS {

namespace {

// The part P of an instrument known to be of that kind (a virtual base in the desk
// generation, so dynamic_cast).
template <class P>
P& part(INSTRUMENT& i) {
    return dynamic_cast<P&>(i);
}

template <class P, sreal P::*F>
void real(INSTRUMENT& i, int, float v) {
    part<P>(i).*F = v;
}

template <class P, sint P::*F>
void whole(INSTRUMENT& i, int, float v) {
    part<P>(i).*F = static_cast<int32_t>(std::lrint(v));
}

void tb303_note(INSTRUMENT& i, int step, float hz) { part<TB303>(i).cell(step) = hz; }
void osc_note(INSTRUMENT& i, int step, float hz) { part<OSC>(i).Notes[step] = hz; }
void tb808_hit(INSTRUMENT& i, int step, float on) {
    part<TB808>(i).cell(step) = static_cast<int32_t>(on);
}

using K = CcMode;
#define SETR(P, F) &real<P, &P::F>
#define SETI(P, F) &whole<P, &P::F>

// Ranges hold each control's default and keep clear of values with no sound: a divisor of
// 0 (DISTORT_PARAM_1/2, PARAM_1, factors, offsets, LFO_PARAM_2), a cut-off near the
// Nyquist frequency where the filter is unstable. Knob angles turn once over most of them.
const CcRow kCommon[] = {
    {7, 1, "Volume", K::Knob, 0.0f, 1.0f, SETR(INSTRUMENT, Volume)},
#if SYNTH_DESK
    {14, 1, "NOISE_PARAM_1", K::Knob, 0.0f, 1.0f, SETR(INSTRUMENT, NOISE_PARAM_1)},
    {15, 1, "NOISE_PARAM_2", K::Knob, 10.0f, 20000.0f, SETR(INSTRUMENT, NOISE_PARAM_2)},
    {16, 1, "NOISE_PARAM_3", K::Knob, 10.0f, 20000.0f, SETR(INSTRUMENT, NOISE_PARAM_3)},
    {17, 1, "LFO_PARAM_1", K::Knob, 0.0f, 1.0f, SETR(INSTRUMENT, LFO_PARAM_1)},
    {18, 1, "LFO_PARAM_2", K::Knob, 0.5f, 50.0f, SETR(INSTRUMENT, LFO_PARAM_2)},
    {19, 1, "LFO_PARAM_3", K::Knob, 0.0f, 360.0f, SETR(INSTRUMENT, LFO_PARAM_3)},
#endif
    {70, 1, "Enveloppe_Level", K::Knob, 0.0f, 1.0f, SETR(INSTRUMENT, Enveloppe_Level)},
    {71, 1, "Filter_Level", K::Knob, 0.0f, 20.0f, SETR(INSTRUMENT, Filter_Level)},
    {74, 1, "Filter_HiCutOff", K::Knob, 0.0f, 18000.0f, SETI(INSTRUMENT, Filter_HiCutOff)},
    {75, 1, "Distort_Level", K::Knob, 0.0f, 1.0f, SETR(INSTRUMENT, Distort_Level)},
    {76, 1, "DISTORT_PARAM_1", K::Knob, 0.1f, 7.2f, SETR(INSTRUMENT, DISTORT_PARAM_1)},
    {77, 1, "DISTORT_PARAM_2", K::Knob, 0.1f, 72.0f, SETR(INSTRUMENT, DISTORT_PARAM_2)},
    {80, 1, "Power", K::Switch, 0.0f, 1.0f, SETI(INSTRUMENT, Power)},
    {81, 1, "Filter", K::Switch, 0.0f, 1.0f, SETI(INSTRUMENT, Filter)},
    {82, 1, "Enveloppe", K::Switch, 0.0f, 1.0f, SETI(INSTRUMENT, Enveloppe)},
    {83, 1, "Distort", K::Switch, 0.0f, 1.0f, SETI(INSTRUMENT, Distort)},
#if SYNTH_DESK
    {84, 1, "Noise", K::Switch, 0.0f, 1.0f, SETI(INSTRUMENT, Noise)},
    {85, 1, "LFO", K::Switch, 0.0f, 1.0f, SETI(INSTRUMENT, LFO)},
#endif
};

// PARAM_1 divides the waveform's period (0.01 .. 4 around its default 1); PARAM_2 is a
// phase in cycles, so 0..1 reaches every phase.
const CcRow kTb303[] = {
    {20, 1, "PARAM_1", K::Knob, 0.01f, 4.0f, SETR(TB303, PARAM_1)},
    {21, 1, "PARAM_2", K::Knob, 0.0f, 1.0f, SETR(TB303, PARAM_2)},
#if SYNTH_DESK
    {22, 1, "OSC_TYPE", K::Selector, 1.0f, 3.0f, SETI(TB303, OSC_TYPE)},
#endif
    {102, 16, "step notes", K::Note, 0.0f, 0.0f, &tb303_note},
};

// DRUM_FACTOR_1 of 0..6000 starts the kick at 0..950 Hz; a pitch decay below 0.99 a frame
// falls to nothing within a few ms, above 1 it rises for ever.
const CcRow kTb808[] = {
    {20, 1, "DRUM_FACTOR_1", K::Knob, 0.0f, 6000.0f, SETI(TB808, DRUM_FACTOR_1)},
    {21, 1, "DRUM_FACTOR_2", K::Knob, 0.99f, 1.0f, SETR(TB808, DRUM_FACTOR_2)},
    {22, 1, "DRUM_FACTOR_3", K::Knob, 0.0f, 16.0f, SETR(TB808, DRUM_FACTOR_3)},
    {23, 1, "DRUM_FACTOR_4", K::Knob, 0.0f, 4.0f, SETR(TB808, DRUM_FACTOR_4)},
    {102, 8, "step hits", K::Hit, 0.0f, 1.0f, &tb808_hit},
};

const CcRow kOsc[] = {
    {20, 1, "OSC1_FACTOR", K::Knob, 0.1f, 10.0f, SETR(OSC, OSC1_FACTOR)},
    {21, 1, "OSC2_FACTOR", K::Knob, 0.1f, 10.0f, SETR(OSC, OSC2_FACTOR)},
    {22, 1, "OSC3_FACTOR", K::Knob, 0.1f, 10.0f, SETR(OSC, OSC3_FACTOR)},
    {23, 1, "OSC1_OFFSET", K::Knob, 0.01f, 1.0f, SETR(OSC, OSC1_OFFSET)},
    {24, 1, "OSC2_OFFSET", K::Knob, 0.01f, 1.0f, SETR(OSC, OSC2_OFFSET)},
    {25, 1, "OSC3_OFFSET", K::Knob, 0.01f, 1.0f, SETR(OSC, OSC3_OFFSET)},
#if SYNTH_DESK
    {26, 1, "OSC1_TYPE", K::Selector, 1.0f, 3.0f, SETI(OSC, OSC1_TYPE)},
    {27, 1, "OSC2_TYPE", K::Selector, 1.0f, 3.0f, SETI(OSC, OSC2_TYPE)},
    {28, 1, "OSC3_TYPE", K::Selector, 1.0f, 3.0f, SETI(OSC, OSC3_TYPE)},
#endif
    {86, 1, "OSC1_Toggle", K::Switch, 0.0f, 1.0f, SETI(OSC, OSC1_Toggle)},
    {87, 1, "OSC2_Toggle", K::Switch, 0.0f, 1.0f, SETI(OSC, OSC2_Toggle)},
    {88, 1, "OSC3_Toggle", K::Switch, 0.0f, 1.0f, SETI(OSC, OSC3_Toggle)},
    {102, 8, "step notes", K::Note, 0.0f, 0.0f, &osc_note},
};
#undef SETR
#undef SETI

template <int N>
constexpr CcTable table(const char* kind, const CcRow (&rows)[N]) {
    return CcTable{kind, rows, N};
}

const CcTable kCommonTable = table("", kCommon);
const CcTable kKindTables[] = {table("TB303", kTb303), table("TB808", kTb808), table("OSC", kOsc)};

}  // namespace

const CcRow* CcTable::find(int cc) const {
    for (const CcRow& row : *this)
        if (row.covers(cc)) return &row;
    return nullptr;
}

const CcTable& common_cc_table() { return kCommonTable; }

const CcTable* kind_cc_tables(int* count) {
    *count = 3;
    return kKindTables;
}

const CcTable* kind_cc_table(const INSTRUMENT& instrument) {
    if (dynamic_cast<const TB303*>(&instrument) != nullptr) return &kKindTables[0];
    if (dynamic_cast<const TB808*>(&instrument) != nullptr) return &kKindTables[1];
    if (dynamic_cast<const OSC*>(&instrument) != nullptr) return &kKindTables[2];
    return nullptr;
}

float cc_value(const CcRow& row, int value) {
    const int v = value < 0 ? 0 : (value > 127 ? 127 : value);
    switch (row.mode) {
        case CcMode::Switch:
        case CcMode::Hit: return v >= 64 ? 1.0f : 0.0f;
        case CcMode::Selector: {
            const int choices = static_cast<int>(row.hi - row.lo) + 1;
            return row.lo + static_cast<float>(v * choices / 128);
        }
        case CcMode::Note: return 440.0f * std::exp2(static_cast<float>(v - 69) / 12.0f);
        case CcMode::Knob: break;
    }
    const float x = row.lo + static_cast<float>(v) / 127.0f * (row.hi - row.lo);
    return std::fmin(std::fmax(x, row.lo), row.hi);  // the last rounding stays in range
}

bool apply_cc(INSTRUMENT& instrument, int cc, int value) {
    const CcRow* row = common_cc_table().find(cc);
    if (row == nullptr) {
        const CcTable* own = kind_cc_table(instrument);
        row = own != nullptr ? own->find(cc) : nullptr;
    }
    if (row == nullptr) return false;
    row->set(instrument, cc - row->cc, cc_value(*row, value));
    return true;
}

}  // namespace SYNTH_NS
