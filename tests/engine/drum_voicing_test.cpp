// A drum's velocities, its noise voice and patterns longer than the drum's first eight steps, on
// rendered samples against the plain kick.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/tables/kinds.h"
#include "engine/voices/drum_velocity.h"
#include "render_helpers.h"

namespace SYNTH_NS {
namespace {

class DrumVoicing : public ::testing::Test {
  protected:
    void SetUp() override { BPM = 133; }
};

int steps_frames(const TB808& d, int steps) {
    return steps * (static_cast<int>(std::floor(d.NoteDur.get())) + 1);
}

// The largest magnitude of frames [from, from + n).
int peak(const std::vector<int16_t>& out, int from, int n) {
    int p = 0;
    for (int k = from; k < from + n; ++k) p = std::max(p, std::abs(static_cast<int>(out[k])));
    return p;
}

// Every step hits; step s has velocity levels[s]. Each step restarts the drum, so every
// step's samples are the plain kick's times the level's gain (1 LSB of truncation).
TEST_F(DrumVoicing, VelocityScalesEachHitByItsLevel) {
    const struct {
        int32_t level;
        float gain;
    } kLevels[] = {{synth::kVelocityNormal, 1.0f},
                   {synth::kVelocityAccent, 1.3f},
                   {synth::kVelocitySoft, 0.5f},
                   {synth::kVelocityOff, 0.0f}};
    TB808 plain, played;
    for (TB808* d : {&plain, &played}) {
        chain_off(*d);
        for (int s = 0; s < 4; ++s) d->cell(s) = 1;
        d->Pattern_Size = 4;
    }
    for (int s = 0; s < 4; ++s) played.velocity(s) = kLevels[s].level;
    const int step = steps_frames(plain, 1);
    const auto ref = render(plain, 4 * step);
    const auto out = render(played, 4 * step);
    for (int s = 0; s < 4; ++s) {
        for (int k = 0; k < step; ++k) {
            const float want = static_cast<float>(ref[k]) * kLevels[s].gain;
            ASSERT_NEAR(out[s * step + k], want, 1.0f + kLevels[s].gain) << "step " << s;
        }
        std::printf("velocity level %d: peak %d against %d, ratio %.4f\n", kLevels[s].level,
                    peak(out, s * step, step), peak(ref, 0, step),
                    static_cast<double>(peak(out, s * step, step)) / peak(ref, 0, step));
    }
    // A normal step is the plain hit bit for bit.
    for (int k = 0; k < step; ++k) ASSERT_EQ(out[k], ref[k]);
}

// At a mix of 0 the drum is the plain kick bit for bit, whatever the noise's decay; mixed
// in, the noise adds high frequencies (many more sign changes) and fades by its own decay.
TEST_F(DrumVoicing, NoiseMixTurnsTheKickIntoNoiseAndZeroLeavesItAlone) {
    TB808 plain, unmixed, snare, hat;
    for (TB808* d : {&plain, &unmixed, &snare, &hat}) {
        chain_off(*d);
        d->cell(0) = 1;
        d->cell(1) = 1;
    }
    unmixed.DRUM_NOISE_DECAY = 0.995f;
    snare.DRUM_NOISE = 0.5f;
    snare.DRUM_NOISE_DECAY = 0.9997f;
    hat.DRUM_NOISE = 1.0f;
    hat.DRUM_NOISE_DECAY = 0.999f;
    const int step = steps_frames(plain, 1);
    const auto ref = render(plain, 2 * step);
    EXPECT_EQ(render(unmixed, 2 * step), ref);
    const auto s = render(snare, 2 * step);
    const auto h = render(hat, 2 * step);
    auto crossings = [](const std::vector<int16_t>& v, int from, int n) {
        int c = 0;
        for (int k = from + 1; k < from + n; ++k) c += (v[k - 1] < 0) != (v[k] < 0);
        return c;
    };
    const int kick = crossings(ref, 0, 1000);
    EXPECT_LT(kick, 20);
    EXPECT_GT(crossings(s, 0, 1000), 10 * kick);
    EXPECT_GT(crossings(h, 0, 1000), 10 * kick);
    // The hat: noise alone, its level down by 0.999^n and the step's fall.
    const int early = peak(h, 0, 200), late = peak(h, 2000, 200);
    EXPECT_GT(early, 10000);
    EXPECT_LT(late, early * std::pow(0.999, 1800) * 1.5);
    // The snare keeps half the kick: its projection on the kick over a step (the noise
    // is uncorrelated with it) is about a half.
    double sk = 0, kk = 0;
    for (int k = 0; k < step; ++k) sk += double(s[k]) * ref[k], kk += double(ref[k]) * ref[k];
    EXPECT_NEAR(sk / kk, 0.5, 0.05);
    // Each hit restarts the noise's level: the second step starts as loud as the first.
    EXPECT_GT(peak(h, step, 200), early / 2);
    std::printf("sign changes in 1000 frames: kick %d, snare %d, hat %d\n", kick,
                crossings(s, 0, 1000), crossings(h, 0, 1000));
}

// A whole bar of sixteen steps: hits on steps 1, 5, 9, 13 and 16 sound there and nowhere
// else, and the bar starts again after the sixteenth.
TEST_F(DrumVoicing, SixteenStepPatternPlaysAWholeBar) {
    TB808 d;
    chain_off(d);
    d.Pattern_Size = 16;
    const int hits[] = {0, 4, 8, 12, 15};
    for (int s : hits) d.cell(s) = 1;
    const int step = steps_frames(d, 1);
    const auto out = render(d, 17 * step);
    for (int s = 0; s < 17; ++s) {
        bool want = s == 16;
        for (int h : hits) want = want || h == s;
        EXPECT_EQ(peak(out, s * step, step) > 0, want) << "step " << s + 1;
    }
    for (int k = 0; k < step; ++k) ASSERT_EQ(out[16 * step + k], out[k]);
}

// A strike (a MIDI note) restarts the drum and its noise: a hat long faded sounds again
// at its full level from the next block.
TEST_F(DrumVoicing, AStrikeRestartsTheNoise) {
    TB808 hat;
    chain_off(hat);
    hat.cell(0) = 1;
    hat.DRUM_NOISE = 1.0f;
    hat.DRUM_NOISE_DECAY = 0.995f;
    const auto first = render(hat, 256);
    render(hat, 1024);
    EXPECT_LT(peak(render(hat, 256), 0, 256), peak(first, 0, 64) / 100);
    find_kind("TB808")->strike(hat);
    const auto again = render(hat, 256);
    EXPECT_GT(peak(again, 0, 64), peak(first, 0, 64) / 2);
}

#if SYNTH_DESK
// The window's noise section reaches the drum's noise while the mix is up: with the Noise
// switch on, its level knob at 0 leaves only the kick's share, and the range knob as a
// high-pass corner takes the low end out.
TEST_F(DrumVoicing, PanelNoiseSectionShapesTheMixedNoise) {
    TB808 plain, quiet, high;
    for (TB808* d : {&plain, &quiet, &high}) {
        chain_off(*d);
        d->cell(0) = 1;
    }
    quiet.DRUM_NOISE = high.DRUM_NOISE = 0.5f;
    quiet.Noise = high.Noise = 1;
    quiet.NOISE_PARAM_1 = 0.0f;
    high.NOISE_PARAM_2 = 8000.0f;
    const int step = steps_frames(plain, 1);
    const auto ref = render(plain, step);
    const auto q = render(quiet, step);
    for (int k = 0; k < step; ++k) ASSERT_NEAR(q[k], ref[k] * 0.5f, 1.0f) << k;
    // Without the switch the section does not act: the same mix sounds unfiltered.
    TB808 white;
    chain_off(white);
    white.cell(0) = 1;
    white.DRUM_NOISE = 0.5f;
    white.NOISE_PARAM_2 = 8000.0f;
    const auto w = render(white, step);
    const auto h = render(high, step);
    auto smooth = [&](const std::vector<int16_t>& v) {  // sum of |v[k] + v[k-1]|: low end
        double s = 0;
        for (int k = 1; k < 1000; ++k)
            s += std::abs((v[k] - ref[k] * 0.5) + (v[k - 1] - ref[k - 1] * 0.5));
        return s;
    };
    EXPECT_LT(smooth(h), 0.5 * smooth(w));
}

// Each bank row plays its own length: with the chain on, a row of 4 steps, then a row of
// 16 and one left at 0 (the instrument's 8), and round again; rows are heard where their
// hits fall.
TEST_F(DrumVoicing, EachBankRowPlaysItsOwnLength) {
    TB808 d;
    chain_off(d);
    d.Pattern_Chain = 1;
    d.Pattern_Count = 3;
    d.Pattern_Lengths[0] = 4;
    d.Pattern_Lengths[1] = 16;
    for (int row = 0; row < 3; ++row) d.Patterns[row][0] = 1;
    d.Patterns[1][15] = 1;
    const int step = steps_frames(d, 1);
    const auto out = render(d, 29 * step);
    for (int s = 0; s < 29; ++s) {
        // Row 0: steps 0-3; row 1: steps 4-19 (hits at 4 and 19); row 2: 20-27; row 0: 28.
        const bool want = s == 0 || s == 4 || s == 19 || s == 20 || s == 28;
        EXPECT_EQ(peak(out, s * step, step) > 0, want) << "step " << s;
    }
    EXPECT_EQ(d.Pattern.get(), 0);
}
#endif

}  // namespace
}  // namespace SYNTH_NS
