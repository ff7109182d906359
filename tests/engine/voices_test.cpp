// Rendered samples of each voice against values worked out from its formulas.
#include <gtest/gtest.h>

#include <cmath>

#include "render_helpers.h"

namespace SYNTH_NS {
namespace {

class Voices : public ::testing::Test {
  protected:
    void SetUp() override { BPM = 133; }
};

// OSC with its defaults: oscillators 1 and 2 identical, so the mean is sin(10 Phase) * 32676.
TEST_F(Voices, OscDefaultsPlayTheSharedPhase) {
    OSC o;
    chain_off(o);
    const auto out = render(o, 4974);
    float phase = 0.0f;
    for (int i = 0; i < 4974; ++i) {
        phase += 8.175799f / 44100.0f;
        const float s =
            static_cast<float>(static_cast<int16_t>(std::sin(phase / 1.0f / 0.1f) * 32676.0f));
        ASSERT_NEAR(out[i], static_cast<int>(clipped(s) * 0.5f), 1) << "frame " << i;
    }
    EXPECT_EQ(out[0], 30);
    // Step 0 at 8.18 Hz does not wrap the phase; the boundary restarts it.
    EXPECT_EQ(o.Phase.get(), 0.0f);
    EXPECT_EQ(o.Step.get(), 1);
}

TEST_F(Voices, OscMeanCountsOnlyEnabledOscillators) {
    struct Case {
        int t1, t2, t3;
        float f1;
    };
    const Case cases[] = {
        {0, 0, 0, 1.0f},  // silence
        {1, 0, 0, 1.0f},  // one oscillator alone: the full value
        {1, 1, 1, 1.0f},  // three equal oscillators
        {1, 1, 0, 0.0f},  // a factor of 0 yields 0 and still counts in the mean
    };
    for (const Case& c : cases) {
        OSC o;
        chain_off(o);
        o.Notes[0] = 2000.0f;
        o.OSC1_Toggle = c.t1;
        o.OSC2_Toggle = c.t2;
        o.OSC3_Toggle = c.t3;
        o.OSC1_FACTOR = c.f1;
        const auto out = render(o, 50, 200);
        float phase = 0.0f;
        for (int i = 0; i < 50; ++i) {
            phase += 2000.0f / 44100.0f;
            if (phase > 1.0f) phase -= 1.0f;
            const float s =
                static_cast<float>(static_cast<int16_t>(std::sin(phase * 10.0f) * 32676.0f));
            const int n = c.t1 + c.t2 + c.t3;
            const float s1 = c.f1 == 0.0f ? 0.0f : s;
            const float sum = (c.t1 ? s1 : 0.0f) + (c.t2 ? s : 0.0f) + (c.t3 ? s : 0.0f);
            const float v = n == 0 ? 0.0f : sum / static_cast<float>(n);
            ASSERT_NEAR(out[i], static_cast<int>(clipped(v) * 0.5f), 1)
                << c.t1 << c.t2 << c.t3 << " frame " << i;
        }
    }
}

TEST_F(Voices, OscNegativeNoteIsNotWrapped) {
    OSC o;
    o.Notes[0] = -10.0f;
    render(o, 100);
    EXPECT_NEAR(o.Phase.get(), -100 * 10.0f / 44100.0f, 1e-6);
    render(o, 4874);  // the step boundary restarts it
    EXPECT_EQ(o.Phase.get(), 0.0f);
}

TEST_F(Voices, Tb303DefaultSineSwingsTo16000) {
    TB303 t;
    chain_off(t);
    set_note(t, 0, 440.0f);
    const auto out = render(t, 200);
    float phase = 0.0f;
    for (int i = 0; i < 200; ++i) {
        phase += 440.0f / 44100.0f;
        if (phase > 1.0f) phase -= 1.0f;
        const float w = std::sin((1.0f + phase) * 6.2831853f / 1.0f);
        ASSERT_NEAR(out[i], static_cast<int>(w * 32000.0f * 0.5f), 1) << "frame " << i;
    }
}

TEST_F(Voices, Tb303DistortionDefaultsLeaveTheSineAlone) {
    TB303 dry, wet;
    for (TB303* t : {&dry, &wet}) {
        chain_off(*t);
        set_note(*t, 0, 440.0f);
    }
    wet.Distort = 1;
    const auto a = render(dry, 500);
    const auto b = render(wet, 500);
    for (int i = 0; i < 500; ++i) ASSERT_NEAR(a[i], b[i], 1) << "frame " << i;
}

TEST_F(Voices, Tb303ZeroPeriodDivisorIsReplaced) {
    TB303 t;
    chain_off(t);
    t.PARAM_1 = 0.0f;
    const auto out = render(t, 10, 40);
    EXPECT_EQ(t.PARAM_1.get(), 0.0000001f);
    for (int16_t s : out) EXPECT_LE(std::abs(s), 16000);
}

#if SYNTH_DESK
TEST_F(Voices, Tb303Waveforms) {
    struct Case {
        int type;
        int min;
        int max;
    };
    for (const Case c : {Case{2, 0, 16000}, Case{3, -16000, 16000}, Case{9, 0, 0}}) {
        TB303 t;
        chain_off(t);
        t.OSC_TYPE = c.type;
        set_note(t, 0, 441.0f);
        const auto out = render(t, 4000);
        for (int16_t s : out) {
            ASSERT_GE(s, c.min) << "type " << c.type;
            ASSERT_LE(s, c.max) << "type " << c.type;
            if (c.type == 3) {
                ASSERT_TRUE(s == 0 || s == 16000 || s == -16000) << s;
            }
        }
    }
}
#endif

TEST_F(Voices, Tb808HitIsAFallingKick) {
    TB808 d;
    chain_off(d);
    d.cell(0) = 1;
    d.cell(1) = 1;
    const auto out = render(d, 2 * 4974 + 10);
    // Reference: e = (NoteDur - k) / NoteDur * 8, v = sin(phase) * e * 3001, clipped, then halved.
    float phase = 0.5f, pitch = 1.0f;
    const float dur = d.NoteDur;
    for (int k = 0; k < 4974; ++k) {
        const float e = (dur - static_cast<float>(k)) / dur * 8.0f;
        const float v = std::sin(phase * 1.0f) * e * 3001.0f;
        phase = (133.0f + 1500.0f * pitch) / 44100.0f + phase;
        pitch = pitch * 0.9992f;
        ASSERT_NEAR(out[k], static_cast<int>(v * 0.5f), 1) << "frame " << k;
    }
    EXPECT_EQ(out[0], 5755);
    // The second hit restarts the drum at the boundary.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(out[4974 + k], out[k]);
    // Step 2 is a rest.
    EXPECT_EQ(out[2 * 4974 + 5], 0);
}

TEST_F(Voices, Tb808CellsSwitchedMidStep) {
    TB808 d;
    chain_off(d);
    render(d, 100);
    d.toggle_cell(0);  // on mid-step: sounds from the next frame, no restart
    const auto on = render(d, 1, 4);
    EXPECT_EQ(on[0], static_cast<int>(std::sin(0.5f) * ((d.NoteDur - 100.0f) / d.NoteDur * 8.0f) *
                                      3001.0f * 0.5f));
    d.toggle_cell(0);
    EXPECT_EQ(render(d, 1, 4)[0], 0);
    d.cell(0) = 2;  // not 1: a rest, and switching it makes it 1
    EXPECT_EQ(render(d, 1, 4)[0], 0);
    d.toggle_cell(0);
    EXPECT_EQ(d.cell(0).get(), 1);
}

TEST_F(Voices, Tb808LoudDrumClipsBeforeTheVolume) {
    TB808 d;
    chain_off(d);
    d.cell(0) = 1;
    d.DRUM_FACTOR_3 = 14.0f;
    d.Drum_Phase = 1.5707964f;
    d.Step_Sample = 0;
    // Restart only happens at a boundary, so start from the peak by hand.
    const auto out = render(d, 1, 4);
    EXPECT_EQ(out[0], 16000);
}

}  // namespace
}  // namespace SYNTH_NS
