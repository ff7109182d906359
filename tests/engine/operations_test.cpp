#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/instrument.h"

namespace SYNTH_NS {
namespace {

// The 51st raise and the 151st lower are the last to count; one more call changes nothing. The two
// ends lie 202 steps of 0.01 apart, which puts the default at 0.5. The uneven last digits come
// from adding up single-precision steps, so a limit that clamped to a round number would fail
// here.
TEST(Operations, VolumeStopsJustPastEitherLimit) {
    OSC o;
    for (int i = 0; i < 51; ++i) o.set_Volume_Raise();
    EXPECT_EQ(o.Volume.get(), 1.0099995f);
    o.set_Volume_Raise();
    EXPECT_EQ(o.Volume.get(), 1.0099995f);

    OSC p;
    for (int i = 0; i < 151; ++i) p.set_Volume_Lower();
    EXPECT_EQ(p.Volume.get(), -1.0099992f);
    p.set_Volume_Lower();
    EXPECT_EQ(p.Volume.get(), -1.0099992f);
}

// Only exactly 1 turns off; 0, 2 and -1 all become 1.
TEST(Operations, TogglesTurnAnyNonOneValueOn) {
    OSC o;
    for (int start : {0, 1, 2, -1}) {
        o.Power = start;
        o.set_Power_Toggle();
        EXPECT_EQ(o.Power.get(), start == 1 ? 0 : 1) << "from " << start;
        o.OSC2_Toggle = start;
        o.set_OSC2_Toggle();
        EXPECT_EQ(o.OSC2_Toggle.get(), start == 1 ? 0 : 1) << "from " << start;
    }
}

// Raise subtracts 100 and Lower adds 100: from 1200 to 1100, up to 1300, then 14 raises down to
// -100.
TEST(Operations, HiCutOffNamesAreSwapped) {
    TB303 t;
    t.set_Filter_HiCutOff_Raise();
    EXPECT_EQ(t.Filter_HiCutOff.get(), 1100);
    t.set_Filter_HiCutOff_Lower();
    t.set_Filter_HiCutOff_Lower();
    EXPECT_EQ(t.Filter_HiCutOff.get(), 1300);
    for (int i = 0; i < 14; ++i) t.set_Filter_HiCutOff_Raise();
    EXPECT_EQ(t.Filter_HiCutOff.get(), -100);  // no lower limit
}

TEST(Operations, StepsAreSinglePrecisionAdditions) {
    OSC o;
    TB303 t;
    TB808 d;
    struct Case {
        const char* what;
        int (*op)(OSC&, TB303&, TB808&);
        sreal* field;
        float expected;
    };
    const Case cases[] = {
        {"Distort_Level +0.1", [](OSC& x, TB303&, TB808&) { return x.set_Distort_Level_Raise(); },
         &o.Distort_Level, 1.0f + 0.1f},
        {"DISTORT_PARAM_2 -1", [](OSC& x, TB303&, TB808&) { return x.set_DISTORT_PARAM_2_Lower(); },
         &o.DISTORT_PARAM_2, 0.1f - 1.0f},
        {"Filter_Level +1", [](OSC& x, TB303&, TB808&) { return x.set_Filter_Level_Raise(); },
         &o.Filter_Level, 2.0f},
        {"PARAM_1 -0.01", [](OSC&, TB303& x, TB808&) { return x.set_PARAM_1_Lower(); }, &t.PARAM_1,
         1.0f - 0.01f},
        {"DRUM_FACTOR_2 +0.0001",
         [](OSC&, TB303&, TB808& x) { return x.set_DRUM_FACTOR_2_Raise(); }, &d.DRUM_FACTOR_2,
         0.9992f + 0.0001f},
        {"DRUM_FACTOR_4 -0.1", [](OSC&, TB303&, TB808& x) { return x.set_DRUM_FACTOR_4_Lower(); },
         &d.DRUM_FACTOR_4, 1.0f - 0.1f},
        {"OSC1_OFFSET lower adds", [](OSC& x, TB303&, TB808&) { return x.set_OSC1_OFFSET_Lower(); },
         &o.OSC1_OFFSET, 0.1f + 0.005f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.op(o, t, d), 1) << c.what;
        EXPECT_EQ(c.field->get(), c.expected) << c.what;
    }
    d.set_DRUM_FACTOR_1_Lower();
    EXPECT_EQ(d.DRUM_FACTOR_1.get(), 1400);
}

// The factor steps are the operations that differ between the two programs.
TEST(Operations, OscFactorStepsOfThisGeneration) {
    // In both builds Lower adds for OSC1 while Raise subtracts for OSC2 and OSC3; only the step
    // sizes differ.
    OSC o;
    o.set_OSC1_FACTOR_Lower();
    o.set_OSC2_FACTOR_Raise();
    o.set_OSC3_FACTOR_Raise();
#if SYNTH_DESK
    EXPECT_EQ(o.OSC1_FACTOR.get(), 1.0f + 0.01f);
    EXPECT_EQ(o.OSC2_FACTOR.get(), 1.0f - 0.01f);
    EXPECT_EQ(o.OSC3_FACTOR.get(), 1.0f - 0.05f);
#else
    EXPECT_EQ(o.OSC1_FACTOR.get(), 1.0f + 0.3f);
    EXPECT_EQ(o.OSC2_FACTOR.get(), 0.0f);
    EXPECT_EQ(o.OSC3_FACTOR.get(), 1.0f - 0.1f);
#endif
}

#if SYNTH_DESK
TEST(Operations, WaveformSelectorsCycleThroughThree) {
    OSC o;
    o.set_OSC2_Type_Next();
    EXPECT_EQ(o.get_OSC2_TYPE(), 3);
    o.set_OSC2_Type_Next();
    EXPECT_EQ(o.get_OSC2_TYPE(), 1);
    TB303 t;
    // 7 lies outside 1 to 3, and the next choice from there is 1, not 8.
    t.OSC_TYPE = 7;
    t.set_OSC_Type_Next();
    EXPECT_EQ(t.get_OSC_TYPE(), 1);
}
#endif

TEST(Construction, DefaultsOfEachVoice) {
    BPM = 133;
    const int first = INSTRUMENT::num;
    auto o = std::make_unique<OSC>();
    auto t = std::make_unique<TB303>();
    auto d = std::make_unique<TB808>();
    EXPECT_EQ(o->id.get(), first);
    EXPECT_EQ(d->id.get(), first + 2);
    EXPECT_STREQ(o->kind_name, "OSC");
    EXPECT_STREQ(t->kind_name, "TB303");
    EXPECT_STREQ(d->kind_name, "TB808");
    EXPECT_EQ(o->Pattern_Size.get(), 8);
    EXPECT_EQ(t->Pattern_Size.get(), 16);
    EXPECT_EQ(d->Pattern_Size.get(), 8);
    EXPECT_FLOAT_EQ(o->NoteDur.get(), 4973.684f);
    EXPECT_EQ(o->Power.get(), SYNTH_DESK ? 1 : 0);
    EXPECT_EQ(o->Enveloppe.get(), SYNTH_DESK ? 1 : 0);
    EXPECT_NEAR(o->Filter_Coef.get(), 2.0 - 2.0 * std::cos(6.2831853 * 1200 / 44100), 1e-6);
    const float osc_notes[8] = {8.175799f,  16.351599f, 32.703197f, 65.40639f,
                                130.81279f, 261.62558f, 261.62558f, 523.25116f};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(o->Notes[i].get(), osc_notes[i]);
    EXPECT_EQ(o->Notes[8].get(), 0.0f);
    // Default bass notes are octave values of notes 0 to 49.
    for (int i = 0; i < 16; ++i) {
        const float hz = t->cell(i);
        bool octave = false;
        for (int n = 0; n < 50; ++n) octave = octave || hz == NoteFreq(n);
        EXPECT_TRUE(octave) << "step " << i << " holds " << hz;
    }
    EXPECT_EQ(d->DRUM_FACTOR_2.get(), 0.9992f);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(d->cell(i).get(), 0);
}

}  // namespace
}  // namespace SYNTH_NS
