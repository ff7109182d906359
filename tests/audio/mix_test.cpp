// The mix: 32-bit sums of the streams' samples, saturated to 16 bits.
#include <gtest/gtest.h>

#include <cstdint>

#include "sound/mix.h"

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
        fsound::saturate(acc, out, 2);
        EXPECT_EQ(out[0], c.mixed) << c.a << " + " << c.b << " + " << c.c;
        EXPECT_EQ(out[1], c.mixed);
    }
}

}  // namespace
