// The step memo: sweeps held whole at any step length, read back only where they are exact.
#include "engine/voices/step_memo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using synth::StepMemo;

// A phase turning by `advance` a frame, and a value of it that is not the phase itself.
struct Recurrence {
    float advance;
    int* steps;  // counts next() calls: the frames computed rather than read back
    float next(float p) const {
        ++*steps;
        p += advance;
        return p > 1.0f ? p - 1.0f : p;
    }
    static float value(float p) { return p * 3.0f - 1.0f; }
};

const StepMemo::Sweep* ask(StepMemo& memo, uint64_t key, int length, const Recurrence& r) {
    return memo.sweep(
        key, 0.0f, length, [&r](float p) { return r.next(p); }, &Recurrence::value);
}

// Steps longer than a sweep's first room (slower tempos) are held to their end, value for
// value what the recurrence gives, and read back without computing them again.
TEST(StepMemo, StepsOfAnyLengthAreHeldWhole) {
    for (const int length : {100, 8192, 20000, 70000}) {
        StepMemo memo(16);
        int steps = 0;
        const Recurrence r{0.013f, &steps};
        const StepMemo::Sweep* s = ask(memo, 7, length, r);
        ASSERT_NE(s, nullptr) << length;
        ASSERT_EQ(s->length, length);
        float p = 0.0f;
        for (int m = 0; m < length; ++m) {
            ASSERT_EQ(s->x[m], p) << length << " frame " << m;
            ASSERT_EQ(s->y[m], Recurrence::value(p)) << length << " frame " << m;
            p = r.next(p);
        }
        steps = 0;
        for (int again = 0; again < 3; ++again) ask(memo, 7, length, r);
        EXPECT_EQ(steps, 0) << length;
    }
}

// A tempo falling a little at every step lengthens the step frame by frame: the sweeps
// are laid out afresh a few times, not at every step.
TEST(StepMemo, ATempoRampKeepsItsSweeps) {
    StepMemo memo(8, 1000);
    int steps = 0;
    const Recurrence r{0.01f, &steps};
    for (int length = 900; length < 4000; ++length) ask(memo, 1, length, r);
    // Each longer step computes its new frame; only a new layout computes the whole step.
    EXPECT_LT(steps, (4000 - 900) + 5 * 4000);
}

// A run finds its frame where the step clock stands, where the last run ended (a clock put
// on an outside grid a frame away) or at the step's start; never where the value differs.
TEST(StepMemo, ARunIsFoundOnlyWhereItsValueIs) {
    StepMemo memo(4);
    int steps = 0;
    const Recurrence r{0.01f, &steps};
    const StepMemo::Sweep* s = ask(memo, 3, 5000, r);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(memo.locate(s, 0, 64, s->x[0]), 0);
    EXPECT_EQ(memo.locate(s, 65, 64, s->x[64]), 64);  // the clock moved a frame ahead
    EXPECT_EQ(memo.locate(s, 129, 64, s->x[129]), 129);
    EXPECT_EQ(memo.locate(s, 900, 64, s->x[0]), 0);       // the step begun again
    EXPECT_EQ(memo.locate(s, 10, 64, s->x[500]), -1);     // nowhere it was looked for
    EXPECT_EQ(memo.locate(s, 4990, 64, s->x[4990]), -1);  // not held that far
}

}  // namespace
