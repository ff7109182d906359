// The rack's steps on a Link timeline, beyond the shared step grid: negative beats keep
// their phase, and a step clock that ended its step early waits instead of striking the
// next step twice.
#include "rack/link/beat_grid.h"

#include <gtest/gtest.h>

namespace link_sync {
namespace {

TEST(LinkGrid, NegativeBeatsMoveByWholeBars) {
    const struct {
        double beat, expected;
    } cases[] = {
        {0.0, 0.0},    {5.25, 5.25},  // from 0 on: as they are
        {-0.25, 3.75},                // the last sixteenth of the bar before
        {-4.0, 0.0},   {-9.5, 2.5},   // whole bars and more
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(from_zero(c.beat), c.expected) << c.beat;
}

// Steps of 5000 frames.
TEST(LinkGrid, OnlyAClockJustPastTheGridsBoundaryWaits) {
    const struct {
        int32_t step, size;
        int64_t position;
        int32_t to_boundary;
        bool waits;
    } cases[] = {
        {4, 16, 3, 100, true},    // 100 frames early
        {4, 16, 3, 2500, true},   // half a step early
        {4, 16, 3, 2501, false},  // more: it is put back
        {3, 16, 3, 100, false},   // on the grid's step
        {2, 16, 3, 100, false},   // late
        {0, 16, 15, 100, true},   // across the pattern's end
        {0, 8, 31, 100, true},    // a position beyond the pattern
        {0, 1, 7, 100, false},    // a one-step pattern is always on its step
        {1, 0, 0, 100, false},    // a size a tool wrote as 0 counts as 1
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ended_early(c.step, c.size, c.position, c.to_boundary, 5000.0), c.waits)
            << "step " << c.step << " position " << c.position << " boundary " << c.to_boundary;
    }
}

}  // namespace
}  // namespace link_sync
