// The mix: 32-bit sums of the streams' samples, saturated to 16 bits.
#include "sound/mix.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "rack/mix_level.h"
#include "sound/master_level.h"

namespace {

TEST(Mix, SumsSaturateToSixteenBits) {
    struct Case {
        int16_t a, b, c;  // three streams' samples
        int16_t mixed;
    };
    const Case cases[] = {
        {100, -50, 0, 50},
        {30000, 30000, 0, 32767},
        {-30000, -30000, 0, -32768},
        {32767, 32767, 32767, 32767},
        {-32768, -32768, -32768, -32768},
        {30000, 30000, -30000, 30000},  // saturation applies to the sum, not per step
        {32767, 1, -1, 32767},
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t acc[2] = {0, 0};
        for (int16_t v : {c.a, c.b, c.c}) {
            const int16_t block[2] = {v, v};  // left, right
            fsound::accumulate(acc, block, 2);
        }
        int16_t out[2];
        EXPECT_EQ(fsound::saturate(acc, out, 2), c.mixed == c.a + c.b + c.c ? 0 : 2);
        EXPECT_EQ(out[0], c.mixed) << c.a << " + " << c.b << " + " << c.c;
        EXPECT_EQ(out[1], c.mixed);
    }
}

// The master level scales the sum before it is saturated, and counts what clipped.
TEST(Mix, LevelScalesTheSumThenSaturates) {
    struct Case {
        int32_t sum;
        int db;
        int16_t mixed;
        int clipped;
    };
    const Case cases[] = {
        {20000, -6, 10024, 0},  // 20000 x 0.501
        {60000, -6, 30071, 0},  // a sum beyond 16 bits is heard whole at -6 dB
        {-60000, -6, -30071, 0}, {60000, -5, 32767, 1},  // ... not at -5
        {-70000, 0, -32768, 1},  {20000, 6, 32767, 1},   // 20000 x 1.995
        {-16, -40, 0, 0},                                // rounded to the nearest: -0.16
        {32767, 0, 32767, 0},
    };
    for (const Case& c : cases) {
        const int32_t acc[1] = {c.sum};
        int16_t out[1];
        EXPECT_EQ(fsound::saturate(acc, out, 1, fsound::gain_of_db(c.db)), c.clipped)
            << c.sum << " at " << c.db;
        EXPECT_EQ(out[0], c.mixed) << c.sum << " at " << c.db;
    }
}

// Lit from the clip a count shows, for a second after the last one.
TEST(ClipLamp, HoldsASecondAfterTheLastClip) {
    constexpr int64_t ms = 1'000'000;
    struct Step {
        uint32_t clipped;
        int64_t at_ms;
        bool lit;
    };
    const Step steps[] = {
        {0, 0, false},   {0, 500, false},  {3, 600, true},   {3, 1599, true},   {3, 1600, false},
        {9, 2000, true}, {12, 2500, true}, {12, 3499, true}, {12, 3500, false}, {12, 9000, false},
    };
    mix_level::ClipLamp lamp;
    for (const Step& s : steps)
        EXPECT_EQ(lamp.lit(s.clipped, s.at_ms * ms), s.lit) << "at " << s.at_ms << " ms";
}

TEST(MasterLevel, StepsWithinItsRange) {
    mix_level::set_level_db(mix_level::kHighestDb);
    mix_level::raise();
    EXPECT_EQ(mix_level::level_db(), mix_level::kHighestDb);
    mix_level::set_level_db(mix_level::kLowestDb);
    mix_level::lower();
    EXPECT_EQ(mix_level::level_db(), mix_level::kLowestDb);
    mix_level::set_level_db(0);  // unity again for the other tests of the process
}

}  // namespace
