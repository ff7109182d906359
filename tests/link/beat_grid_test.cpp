// The rack's steps on a Link timeline: where the sixteenths stand at a block's first
// frame, and what each step clock does to stand on them.
#include <gtest/gtest.h>

#include "rack/link/beat_grid.h"

namespace link_sync {
namespace {

struct PointCase {
    double beat;
    double step_frames;
    GridPoint expected;
};

TEST(BeatGrid, PositionAndFramesToTheNextSixteenth) {
    const PointCase cases[] = {
        {0.0, 5000.0, {0, 5000}},       // on a boundary: a whole step to the next
        {1.0, 5000.0, {4, 5000}},       // a beat is four sixteenths
        {0.2, 5000.0, {0, 1000}},       // 0.8 of the first sixteenth gone
        {-0.1, 5000.0, {-1, 2000}},     // before beat 0: the sixteenth before it
        {0.2499999, 5000.0, {0, 1}},    // the boundary within the frame: at least one frame
        {7.5, 4410.0, {30, 4410}},      // 150 BPM at 44100 Hz
        {7.625, 4410.0, {30, 2205}},    // half a sixteenth in
    };
    for (const PointCase& c : cases) {
        const GridPoint g = grid_point(c.beat, c.step_frames);
        EXPECT_EQ(g.position, c.expected.position) << c.beat;
        EXPECT_EQ(g.boundary, c.expected.boundary) << c.beat;
    }
}

struct TrimCase {
    int32_t step, size;
    GridPoint grid;
    Trim::Kind kind;
    int32_t step_sample;  // for Phase and Wait
};

// A step of NoteDur 4999 lasts 5000 frames.
TEST(BeatGrid, EachStepClockIsPutOnTheGrid) {
    const TrimCase cases[] = {
        {3, 16, {3, 1000}, Trim::Phase, 4000},   // same step: its last frame before the boundary
        {3, 16, {3, 5000}, Trim::Phase, 0},      // the step begins with the block
        {15, 16, {-1, 200}, Trim::Phase, 4800},  // position before 0 wraps
        {15, 16, {31, 200}, Trim::Phase, 4800},  // and beyond the pattern too
        {4, 16, {3, 100}, Trim::Wait, 0},        // ended 100 frames early: no second strike
        {0, 16, {15, 100}, Trim::Wait, 0},       // ... across the pattern's end
        {4, 16, {3, 3000}, Trim::Begin, 0},      // more than half a step early
        {2, 16, {3, 4900}, Trim::Begin, 0},      // late: the grid's step now
        {9, 16, {3, 2500}, Trim::Begin, 0},      // far off (a jump, a start)
        {0, 1, {7, 10}, Trim::Phase, 4990},      // a one-step pattern is always on its step
        {0, 0, {7, 10}, Trim::Phase, 4990},      // a size a tool wrote as 0 counts as 1
        {1, 2, {0, 100}, Trim::Wait, 0},         // two steps: early, not late
    };
    for (const TrimCase& c : cases) {
        const Trim t = trim_to_grid(c.step, c.size, 4999.0f, c.grid);
        EXPECT_EQ(t.kind, c.kind) << "step " << c.step << " grid " << c.grid.position;
        if (t.kind != Trim::Begin) {
            EXPECT_EQ(t.step_sample, c.step_sample) << "step " << c.step;
        }
    }
}

}  // namespace
}  // namespace link_sync
