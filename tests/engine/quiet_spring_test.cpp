// The spring in whole numbers against the float frames it stands for, bit for bit.
#include "engine/voices/quiet_spring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float from_bits(uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// The filter's frame as the chain computes it in floats.
void float_frame(float v, float coef, float damping, float& pos, float& speed) {
    float s = (v - pos) * coef + speed;
    const float p = pos + s;
    s = s * damping;
    pos = p;
    speed = s;
}

struct Start {
    const char* what;
    uint32_t pos, speed;  // raw bits
    float damping;
};

// From states in and near the smallest floats, zeros of either sign among them, with the
// filter's coefficients falling over a step and its damping (and some others): every frame
// run in whole numbers leaves the bits the floats leave, and the run stops only where the
// values grow out of range.
TEST(QuietSpring, EveryFrameHasTheFloatBits) {
    const Start starts[] = {
        {"ringing", 0x000001f4u, 0x80000023u, 0.995f},
        {"both +0", 0u, 0u, 0.995f},
        {"both -0", 0x80000000u, 0x80000000u, 0.995f},
        {"-0 and a unit", 0x80000000u, 1u, 0.995f},
        {"just below 2^23 u", 0x007fff00u, 0x807f0000u, 0.995f},
        {"no damping", 0x00000100u, 0x00000003u, 1.0f},
        {"damping half", 0x00012345u, 0x80000777u, 0.5f},
    };
    std::mt19937 random(7);
    for (const Start& st : starts) {
        {
            const float input = 0.0f;
            constexpr int kFrames = 256;
            std::vector<float> v(kFrames, input), coefs(kFrames);
            float cut = 1200.0f + static_cast<float>(random() % 20000);
            for (float& c : coefs) {
                c = 2.0f - 2.0f * std::cos(cut * 6.2831853f / 44100.0f);
                cut -= 0.12f;
            }
            float pos = from_bits(st.pos), speed = from_bits(st.speed);
            float fpos = pos, fspeed = speed;
            ASSERT_TRUE(synth::quiet_input(v.data(), kFrames));
            const int run = synth::quiet_spring(pos, speed, coefs.data(), st.damping, kFrames);
            for (int k = 0; k < run; ++k) float_frame(input, coefs[k], st.damping, fpos, fspeed);
            EXPECT_EQ(bits(pos), bits(fpos)) << st.what;
            EXPECT_EQ(bits(speed), bits(fspeed)) << st.what;
            if (run < kFrames) {
                // Stopped: a value of the next float frame leaves the range.
                const float force = (input - fpos) * coefs[static_cast<size_t>(run)];
                const float pushed = force + fspeed;
                const auto out = [](float f) { return (bits(f) & 0x7fffffffu) >= (1u << 23); };
                EXPECT_TRUE(out(force) || out(pushed) || out(fpos + pushed) ||
                            out(pushed * st.damping))
                    << st.what << " stopped at " << run;
            }
        }
    }
}

// Random tiny states and coefficients of any size a cut-off gives, 20000 frames each: the
// same bits frame after frame, ties and zeros included.
TEST(QuietSpring, RandomStatesFollowTheFloats) {
    std::mt19937 random(11);
    for (int trial = 0; trial < 200; ++trial) {
        const uint32_t sign = (random() & 1u) << 31;
        float pos = from_bits(sign | (random() % 4000u));
        float speed = from_bits(((random() & 1u) << 31) | (random() % 300u));
        const float damping =
            trial % 2 == 0 ? 0.995f : static_cast<float>(random() % 1000) / 999.0f;
        // 2^-39 .. 4: the coefficients of cut-offs from about 0.001 Hz up
        const float coef =
            from_bits(0x2c000000u + static_cast<uint32_t>(random() % (0x40800000u - 0x2c000000u)));
        float fpos = pos, fspeed = speed;
        for (int k = 0; k < 20000; ++k) {
            const int run = synth::quiet_spring(pos, speed, &coef, damping, 1);
            if (run == 0) break;
            float_frame(0.0f, coef, damping, fpos, fspeed);
            ASSERT_EQ(bits(pos), bits(fpos)) << "trial " << trial << " frame " << k;
            ASSERT_EQ(bits(speed), bits(fspeed)) << "trial " << trial << " frame " << k;
        }
    }
}

// A sounding input (or -0), a spring above the smallest floats, a coefficient or damping
// of 0 are left to the float frames.
TEST(QuietSpring, LeavesWhatItCannotRunExactly) {
    const float coefs[] = {0.03f, 0.0f};
    const float input[] = {0.0f, 0.0f, 1e-45f, -0.0f};
    EXPECT_TRUE(synth::quiet_input(input, 2));
    EXPECT_FALSE(synth::quiet_input(input, 3));
    EXPECT_FALSE(synth::quiet_input(input + 3, 1));
    float pos = 1e-44f, speed = 0.0f;
    EXPECT_EQ(synth::quiet_spring(pos, speed, coefs, 0.995f, 2), 1);
    EXPECT_EQ(synth::quiet_spring(pos, speed, coefs, 0.0f, 1), 0);
    EXPECT_FALSE(synth::quiet_spring_applies(1e-30f, 0.0f));
    EXPECT_FALSE(synth::quiet_spring_applies(0.0f, -2e-38f));
    EXPECT_TRUE(synth::quiet_spring_applies(-1e-39f, 0.0f));
}

}  // namespace
