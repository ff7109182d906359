// Each effect stage alone, the clipping order per voice, and values without meaning.
#include "engine/voices/effect_chain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render_helpers.h"

namespace SYNTH_NS {
namespace {

class EffectChain : public ::testing::Test {
  protected:
    void SetUp() override { BPM = 133; }
    void TearDown() override { BPM = 133; }
};

// An OSC whose first frame sits at the top of the sine: 10 * Phase = pi / 2.
void osc_at_peak(OSC& o) {
    chain_off(o);
    o.Notes[0] = 0.15707964f * 44100.0f;
}

TEST_F(EffectChain, EnvelopeFallsLinearlyOverTheStep) {
    OSC o;
    chain_off(o);
    o.Enveloppe = 1;
    o.Enveloppe_Level = 2.0f;
    o.Notes[0] = 3000.0f;
    const auto out = render(o, 4974);
    float phase = 0.0f;
    for (int k = 0; k < 4974; ++k) {
        phase += 3000.0f / 44100.0f;
        if (phase > 1.0f) phase -= 1.0f;
        const float s =
            static_cast<float>(static_cast<int16_t>(std::sin(phase * 10.0f) * 32676.0f));
        const float v = (o.NoteDur - static_cast<float>(k)) / o.NoteDur * 2.0f * s;
        ASSERT_NEAR(out[k], static_cast<int>(clipped(v) * 0.5f), 1) << "frame " << k;
    }
}

TEST_F(EffectChain, DistortionSaturatesLargeValues) {
    OSC o;
    osc_at_peak(o);
    o.Distort = 1;
    const float v = 32676.0f / ((32676.0f + 0.1f) * 1.0f) * 1.0f * 3200.0f;
    EXPECT_EQ(render(o, 1, 4)[0], static_cast<int>(v * 0.5f));
}

TEST_F(EffectChain, FilterIsADampedSpringScaledByATenth) {
    OSC o;
    chain_off(o);
    o.Filter = 1;
    o.Notes[0] = 500.0f;
    const auto out = render(o, 2000);
    float phase = 0.0f, pos = 0.0f, speed = 0.0f, cut = 1200.0f;
    float coef = 2.0f - 2.0f * std::cos(cut * 6.2831853f / 44100.0f);
    for (int k = 0; k < 2000; ++k) {
        phase += 500.0f / 44100.0f;
        if (phase > 1.0f) phase -= 1.0f;
        const float s =
            static_cast<float>(static_cast<int16_t>(std::sin(phase * 10.0f) * 32676.0f));
        speed = (s - pos) * coef + speed;
        pos = pos + speed;
        speed = speed * 0.995f;
        cut = cut - 0.12f;
        coef = 2.0f - 2.0f * std::cos(cut * 6.2831853f / 44100.0f);
        ASSERT_NEAR(out[k], static_cast<int>(clipped(1.0f / 10.0f * pos) * 0.5f), 2)
            << "frame " << k;
    }
}

TEST_F(EffectChain, FilterCutFallsThroughZeroWithinALongStep) {
    BPM = 1;
    TB303 t;
    chain_off(t);
    t.Filter = 1;
    render(t, 10000);
    EXPECT_NEAR(t.Filter_Cut.get(), 0.0f, 1.0f);
    const float coef_at_zero = t.Filter_Coef;
    render(t, 5000);
    EXPECT_LT(t.Filter_Cut.get(), -590.0f);
    EXPECT_GT(t.Filter_Coef.get(), coef_at_zero);  // the cosine is even
}

TEST_F(EffectChain, StepBoundaryRestartsTheCutOffButKeepsTheSpring) {
    OSC o;
    chain_off(o);
    o.Filter = 1;
    o.Filter_HiCutOff = 800;  // takes effect at the next boundary
    render(o, 4974);
    EXPECT_EQ(o.Filter_Cut.get(), 800.0f);
    EXPECT_NE(o.Filter_Pos.get(), 0.0f);
}

// A cut-off near 22050 Hz makes the spring unstable; it must recover, not stay NaN.
TEST_F(EffectChain, UnstableFilterStartsAgainFromRest) {
    OSC o;
    chain_off(o);
    o.Filter = 1;
    o.set_filter_HiCutOff(22000);
    render(o, 4974 * 3);
    EXPECT_TRUE(std::isfinite(o.Filter_Pos.get()));
    EXPECT_TRUE(std::isfinite(o.Filter_Speed.get()));
    o.Filter_HiCutOff = 1200;  // back to a stable cut-off: sound again from the next step
    render(o, 4974);
    const auto out = render(o, 2000);
    int loudest = 0;
    for (int16_t s : out) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    EXPECT_GT(loudest, 100);
    EXPECT_TRUE(std::isfinite(o.Filter_Pos.get()));
}

// 40000 before clipping: OSC clips then halves; TB303 halves then clips.
TEST_F(EffectChain, ClippingOrderDiffersBetweenVoices) {
    OSC o;
    osc_at_peak(o);
    o.Enveloppe = 1;
    o.Enveloppe_Level = 40000.0f / 32676.0f;
    EXPECT_EQ(render(o, 1, 4)[0], 16000);

    TB303 t;
    chain_off(t);
    set_note(t, 0, 0.0f);
    t.PARAM_2 = 0.25f;  // sin(pi / 2) = 1, so v = 32000
    t.Enveloppe = 1;
    t.Enveloppe_Level = 1.25f;
    EXPECT_EQ(render(t, 1, 4)[0], 20000);
}

TEST_F(EffectChain, VolumeSignAndSaturation) {
    struct Case {
        float volume;
        int sample;
    };
    for (const Case c : {Case{-0.5f, -16000}, Case{5.0f, 32767}, Case{-5.0f, -32768}}) {
        OSC p;
        osc_at_peak(p);
        p.Volume = c.volume;
        EXPECT_EQ(render(p, 1, 4)[0], c.sample) << "volume " << c.volume;
    }
}

// The writers skip the 16-bit saturation where the volume keeps every sample in range:
// each frame must be what the saturating conversion gives, at the bound and beyond it,
// for values clipped, unclipped and without meaning.
TEST_F(EffectChain, WritersGiveTheSaturatingConversionsSamples) {
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {0.7f,
                            -0.7f,
                            31999.9f,
                            -31999.9f,
                            32000.0f,
                            -32000.0f,
                            40000.0f,
                            -40000.0f,
                            1e30f,
                            -1e30f,
                            inf,
                            -inf,
                            std::numeric_limits<float>::quiet_NaN()};
    constexpr int n = sizeof values / sizeof values[0];
    for (float volume : {0.5f, 1.0238f, -1.0238f, kInRangeVolume, -kInRangeVolume, 1.03f, 5.0f,
                         -5.0f, 0.0f, inf, std::numeric_limits<float>::quiet_NaN()}) {
        int16_t clipped_first[2 * n], volume_first[2 * n];
        write_clipped_then_volume(clipped_first, 0, values, n, volume);
        write_volume_then_clipped(volume_first, 0, values, n, volume);
        for (int k = 0; k < n; ++k) {
            SCOPED_TRACE(testing::Message() << "volume " << volume << " value " << values[k]);
            EXPECT_EQ(clipped_first[2 * k], to_sample(clip(values[k]) * volume));
            EXPECT_EQ(volume_first[2 * k], to_sample(clip(values[k] * volume)));
            EXPECT_EQ(clipped_first[2 * k + 1], clipped_first[2 * k]);
            EXPECT_EQ(volume_first[2 * k + 1], volume_first[2 * k]);
        }
    }
}

#if SYNTH_DESK
TEST_F(EffectChain, LfoDrivesTheEnvelopeLevel) {
    OSC o;
    chain_off(o);
    o.LFO = 1;
    render(o, 10, 40);
    EXPECT_EQ(o.LFO_Phase.get(), 10.0f);
    EXPECT_NEAR(o.Enveloppe_Level.get(), 5.0f * std::sin(9.0f / 3.0f), 1e-6);
    o.LFO_PARAM_2 = 0.0f;  // no period: the level rests at 0
    render(o, 1, 4);
    EXPECT_EQ(o.Enveloppe_Level.get(), 0.0f);
    TB808 d;  // the drum has its own envelope and no LFO
    chain_off(d);
    d.LFO = 1;
    render(d, 10, 40);
    EXPECT_EQ(d.LFO_Phase.get(), 0.0f);
}

// Counted in single precision, the phase would stop at 2^24 frames and the LFO freeze.
TEST_F(EffectChain, LfoKeepsTurningAfterMinutes) {
    OSC o;
    chain_off(o);
    o.LFO = 1;
    o.LFO_Phase = 8388607.0f;
    render(o, 2, 8);
    EXPECT_LT(o.LFO_Phase.get(), 6.2831853f * 3.0f);
    const float before = o.Enveloppe_Level;
    render(o, 1, 4);
    // One frame further along the same sine: 5 sin((2^23 + 1) / 3).
    EXPECT_NEAR(o.Enveloppe_Level.get(), 5.0 * std::sin((8388608.0 + 1.0) / 3.0), 1e-3);
    EXPECT_NE(o.Enveloppe_Level.get(), before);
}

TEST_F(EffectChain, NoiseAddsAPositiveAmount) {
    TB303 dry, noisy;
    for (TB303* t : {&dry, &noisy}) {
        chain_off(*t);
        set_note(*t, 0, 440.0f);
    }
    noisy.Noise = 1;
    const auto a = render(dry, 3000);
    const auto b = render(noisy, 3000);
    int differing = 0;
    for (int i = 0; i < 3000; ++i) {
        ASSERT_GE(b[i], a[i] - 1) << "frame " << i;
        ASSERT_LE(b[i], a[i] + 16001) << "frame " << i;
        differing += b[i] != a[i];
    }
    EXPECT_GT(differing, 10);
}

TEST_F(EffectChain, NoiseGuardsAndZeroModulus) {
    TB303 dry, noisy;
    for (TB303* t : {&dry, &noisy}) {
        chain_off(*t);
        set_note(*t, 0, 440.0f);
    }
    noisy.Noise = 1;
    noisy.NOISE_PARAM_2 = 0.00001f;  // trunc(10000 * 0.00001) = 0: the stage is skipped
    noisy.NOISE_PARAM_3 = 0.0f;
    EXPECT_EQ(render(dry, 500), render(noisy, 500));
    EXPECT_EQ(noisy.NOISE_PARAM_3.get(), 0.001f);
}
#endif

// Whatever the fields hold, rendering stays defined: no crash, no undefined conversion
// (the sanitizer build checks float-to-int casts), samples in range.
TEST_F(EffectChain, FieldsWithoutMeaningNeverBreakTheSound) {
    const float odd[] = {0.0f,
                         -0.0f,
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN(),
                         3e38f,
                         -3e38f,
                         1e-38f};
    for (float x : odd) {
        Trio trio;
        OSC& o = trio.osc;
        TB303& t = trio.tb303;
        TB808& d = trio.tb808;
        for (INSTRUMENT* i : trio.all()) {
            chain_on(*i);
            i->Volume = x;
            i->NoteDur = x;
            i->Distort_Level = x;
            i->DISTORT_PARAM_1 = x;
            i->Filter_Level = x;
            i->Filter_Damping = x;
#if SYNTH_DESK
            i->LFO_PARAM_2 = x;
            i->NOISE_PARAM_1 = x;
            i->NOISE_PARAM_2 = x;
#endif
        }
        o.OSC1_FACTOR = x;
        o.OSC2_OFFSET = x;
        o.Notes[0] = x;
        t.PARAM_1 = x;
        t.PARAM_2 = x;
        set_note(t, 0, x);
        d.cell(0) = 1;
        d.DRUM_FACTOR_2 = x;
        d.DRUM_FACTOR_4 = x;
        d.Drum_Phase = x;
        render(o, 300, 400);
        render(t, 300, 400);
        render(d, 300, 400);
    }
}

}  // namespace
}  // namespace SYNTH_NS
