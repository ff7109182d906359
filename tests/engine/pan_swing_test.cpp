// Pan and swing, measured on rendered samples: the pan law at both ends and the centre,
// and the frames by which swing delays every second sixteenth, the bar keeping its time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/transport/external_control.h"
#include "engine/voices/pan.h"
#include "engine/voices/swing.h"
#include "render_helpers.h"

namespace SYNTH_NS {
namespace {

struct Stereo {
    std::vector<int16_t> left, right;
};

Stereo render_stereo(INSTRUMENT& inst, int frames) {
    Stereo out;
    std::vector<uint8_t> buf(4096);
    while (static_cast<int>(out.left.size()) < frames) {
        const int bytes = std::min(static_cast<int>(buf.size()),
                                   4 * (frames - static_cast<int>(out.left.size())));
        inst.callback(nullptr, buf.data(), bytes, nullptr);
        for (int i = 0; i + 3 < bytes; i += 4) {
            out.left.push_back(static_cast<int16_t>(buf[i] | (buf[i + 1] << 8)));
            out.right.push_back(static_cast<int16_t>(buf[i + 2] | (buf[i + 3] << 8)));
        }
    }
    return out;
}

// A bass line that sounds on every step, the chain off but for the volume.
void sounding(TB303& bass) {
    chain_off(bass);
    bass.Volume = 1.0f;
    for (int s = 0; s < 16; ++s) set_note(bass, s, 110.0f * static_cast<float>(1 + s % 4));
}

double sum_abs(const std::vector<int16_t>& v) {
    double sum = 0.0;
    for (int16_t s : v) sum += std::fabs(static_cast<double>(s));
    return sum;
}

// Each channel is the centre's sample times its gain, rounded; the centre is the voice's own
// dual mono, untouched.
TEST(Pan, BalanceLawAtTheEndsAndTheCentre) {
    struct Case {
        int pan;
        float left, right;  // gains
    };
    const Case cases[] = {{-50, 1.0f, 0.0f}, {-25, 1.0f, 0.5f}, {0, 1.0f, 1.0f},
                          {25, 0.5f, 1.0f},  {50, 0.0f, 1.0f},  {-90, 1.0f, 0.0f}};
    constexpr int kFrames = 20000;
    TB303 centre_voice;
    sounding(centre_voice);
    const Stereo centre = render_stereo(centre_voice, kFrames);
    ASSERT_EQ(centre.left, centre.right);
    ASSERT_GT(sum_abs(centre.left), 0.0);
    for (const Case& c : cases) {
        TB303 bass;
        sounding(bass);
        bass.Pan = c.pan;
        const Stereo out = render_stereo(bass, kFrames);
        for (int i = 0; i < kFrames; ++i) {
            const float m = static_cast<float>(centre.left[static_cast<size_t>(i)]);
            ASSERT_EQ(out.left[static_cast<size_t>(i)], std::nearbyint(m * c.left))
                << c.pan << " " << i;
            ASSERT_EQ(out.right[static_cast<size_t>(i)], std::nearbyint(m * c.right)) << c.pan;
        }
        // The gains as measured over the render.
        EXPECT_NEAR(sum_abs(out.left) / sum_abs(centre.left), c.left, 1e-4) << c.pan;
        EXPECT_NEAR(sum_abs(out.right) / sum_abs(centre.right), c.right, 1e-4) << c.pan;
    }
}

class Swing : public ::testing::Test {
  protected:
    void SetUp() override { BPM = 133; }
    void TearDown() override {
        BPM = 133;
        Rack_Swing = synth::kSwingStraight;
    }
};

// The first frame of each hit: a sounding frame after a rest's silence.
std::vector<int> onsets(const std::vector<int16_t>& v) {
    std::vector<int> at;
    int quiet = 1000;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] != 0 && quiet >= 64) at.push_back(static_cast<int>(i));
        quiet = v[i] == 0 ? quiet + 1 : 0;
    }
    return at;
}

// A drum struck on the odd (or even) steps of its 8 only, rendered for 16 steps.
std::vector<int> drum_onsets(int own, int rack, bool odd) {
    Rack_Swing = rack;
    TB808 drum;
    drum.Power = 1;
    drum.Swing = own;
    for (int s = 0; s < 8; ++s) drum.cell(s) = (s % 2 == 1) == odd ? 1 : 0;
    return onsets(render_stereo(drum, 16 * 4974).left);
}

// At 133 BPM a straight step lasts 4974 frames, a pair 9948. The odd sixteenths begin
// round(9948 s) - 4974 frames late; the even ones, and so every bar line, stay on the
// straight grid.
TEST_F(Swing, DelaysEverySecondSixteenthAndKeepsThePairs) {
    struct Case {
        int own, rack;
        int late;  // frames
    };
    const Case cases[] = {
        {50, 50, 0},    {54, 50, 398}, {58, 50, 796}, {66, 50, 1592},
        {75, 50, 2487}, {50, 58, 796},  // the rack's swing when the instrument's own is straight
        {66, 58, 1592},                 // the larger of the two
        {90, 50, 2487},                 // a stray value plays the most there is
    };
    for (const Case& c : cases) {
        const std::vector<int> odd = drum_onsets(c.own, c.rack, true);
        const std::vector<int> even = drum_onsets(c.own, c.rack, false);
        ASSERT_EQ(odd.size(), 8u) << c.own << " " << c.rack;
        ASSERT_EQ(even.size(), 8u) << c.own << " " << c.rack;
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(even[static_cast<size_t>(k)], 2 * k * 4974) << c.own << " " << c.rack;
            EXPECT_EQ(odd[static_cast<size_t>(k)], (2 * k + 1) * 4974 + c.late)
                << c.own << " " << c.rack << " pair " << k;
        }
        EXPECT_EQ(synth::swing_delay(4973.68f, synth::played_swing(c.own, c.rack)), c.late);
    }
}

// Straight, the step lengths are NoteDur itself, bit for bit.
TEST_F(Swing, StraightLeavesTheStepLengthAlone) {
    for (float d : {4973.684f, 0.1f, 1e9f, -3.0f})
        for (bool odd : {false, true}) EXPECT_EQ(synth::swung_length(d, 50, odd), d);
}

// An outside grid is straight: placed on it, a swung drum (1000 frames a step, 66 %: a
// pair of 1320 + 680) begins the grid's odd sixteenths 320 frames late.
TEST_F(Swing, PlacedOnAStraightGrid) {
    struct Case {
        int64_t position;  // the grid's sixteenth at the block's first frame
        int to_boundary;   // frames to the grid's next
        int step;          // the drum's step then
        int ends_in;       // frames until its next step begins
    };
    const Case cases[] = {
        {4, 1000, 4, 1320},  // an even sixteenth, just begun: it lasts the pair's 1320
        {4, 600, 4, 920},    // 400 frames into it
        {5, 1000, 4, 320},   // the grid's odd sixteenth begins: the even step goes on
        {5, 900, 4, 220},
        {5, 500, 5, 500},  // past the swung start: in the odd step, ending with the grid's
    };
    for (const Case& c : cases) {
        TB808 drum;
        drum.NoteDur = 999.5f;
        drum.Swing = 66;
        drum.Step = 0;  // elsewhere: placed without a boundary
        place_step(drum, c.position, c.to_boundary);
        EXPECT_EQ(drum.Step.get(), c.step) << c.position << " " << c.to_boundary;
        render(drum, c.ends_in - 1);
        EXPECT_EQ(drum.Step.get(), c.step) << c.position << " " << c.to_boundary;
        render(drum, 1);
        EXPECT_EQ(drum.Step.get(), c.step + 1) << c.position << " " << c.to_boundary;
        EXPECT_EQ(drum.Step_Sample.get(), 0);
    }
}

// A MIDI clock's odd sixteenth does not begin the step: the even one goes on its 1320
// frames; the clock sent on stays straight, counting its sixteenths whole.
TEST_F(Swing, OutsideClockStaysStraight) {
    TB808 drum;
    drum.NoteDur = 999.5f;
    drum.Swing = 66;
    drum.Step = 2;
    drum.Step_Sample = 999;
    begin_step(drum, 3, false);
    EXPECT_EQ(drum.Step.get(), 2);
    EXPECT_EQ(straight_into_step(drum), 0);  // the straight odd sixteenth begins
    render(drum, 319);
    EXPECT_EQ(drum.Step.get(), 2);
    EXPECT_EQ(straight_into_step(drum), 319);
    render(drum, 1);
    EXPECT_EQ(drum.Step.get(), 3);
    EXPECT_EQ(straight_into_step(drum), 320);
    render(drum, 679);
    EXPECT_EQ(straight_into_step(drum), 999);
    render(drum, 1);
    EXPECT_EQ(drum.Step.get(), 4);
    EXPECT_EQ(straight_into_step(drum), 0);
}

}  // namespace
}  // namespace SYNTH_NS
