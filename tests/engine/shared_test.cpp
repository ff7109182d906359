// Writing back a block's running value: the interface's write during the block wins.
#include "engine/voices/shared.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Shared, PublishKeepsAWriteMadeSinceTheRead) {
    struct Case {
        float field;  // the value in the field when the block ends
        float seen;   // the value the block read at its start
        float next;   // the block's result
        float after;  // the field afterwards
    };
    const Case cases[] = {
        {1.0f, 1.0f, 2.0f, 2.0f},    // nobody else wrote: the result is stored
        {5.0f, 1.0f, 2.0f, 5.0f},    // the interface wrote 5 during the block: kept
        {5.0f, 1.0f, 1.0f, 5.0f},    // no change in the block: nothing written
        {-0.0f, 0.0f, 3.0f, -0.0f},  // -0 is another value than the 0 that was read
    };
    for (const Case& c : cases) {
        synth::sreal f{c.field};
        f.publish(c.seen, c.next);
        EXPECT_EQ(f.get(), c.after) << c.field << " " << c.seen << " " << c.next;
        EXPECT_EQ(std::signbit(f.get()), std::signbit(c.after));
    }
}

}  // namespace
