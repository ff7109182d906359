// Where a keyboard's notes land: the nearest step while the pattern plays (around each
// half-step and at the pattern's end), the step entry point while it is stopped, and
// the pitch a MIDI note writes.
#include "engine/compose/step_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/compose/note_names.h"

namespace synth {
namespace {

TEST(StepRecord, NoteGoesToTheNearestStep) {
    // 44100 frames/s at 120 BPM: NoteDur 5512.5, so a step of 5513 frames; the late half
    // begins at frame 2757 (2757 * 2 > 5513).
    constexpr float k120 = 5512.5f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A step lasts the whole frames above note_dur, so 9.0 gives 10 frames and frame 5 is already
    // late. Late notes move to step + 1, which wraps at pattern_size: frame 4000 of step 15 is
    // past the middle, so 16 becomes 0. An early note keeps its step even past the pattern's end,
    // as 20 does. Doubling 2000000000 would not fit an int.
    struct Case {
        const char* what;
        int step, step_sample;
        float note_dur;
        int pattern_size, expected;
    } cases[] = {
        {"on the step's first frame", 3, 0, k120, 16, 3},
        {"last frame of the early half", 3, 2756, k120, 16, 3},
        {"first frame of the late half", 3, 2757, k120, 16, 4},
        {"just before the boundary", 3, 5512, k120, 16, 4},
        {"late in the last step wraps", 15, 4000, k120, 16, 0},
        {"early in the last step stays", 15, 100, k120, 16, 15},
        {"even step: the middle frame goes late", 2, 5, 9.0f, 16, 3},
        {"even step: the frame before stays", 2, 4, 9.0f, 16, 2},
        {"short pattern wraps at its own end", 7, 6, 10.0f, 8, 0},
        {"step past the pattern's end wraps late", 20, 9, 10.0f, 16, 0},
        {"step past the pattern's end stays early", 20, 1, 10.0f, 16, 20},
        {"step outside the bank is cell 0", 300, 1, 10.0f, 16, 0},
        {"step longer than the new tempo's goes late", 5, 9000, k120, 16, 6},
        {"negative count counts as the start", 5, -3, k120, 16, 5},
        {"broken length: one-frame steps", 5, 1, nan, 16, 6},
        {"no pattern size: one step", 0, 5000, k120, 0, 0},
        {"huge length does not overflow", 1, 2000000000, 4e9f, 16, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nearest_step(c.step, c.step_sample, c.note_dur, c.pattern_size), c.expected);
    }
}

TEST(StepRecord, EntryFillsEachStepAndWraps) {
    // Each take returns the current entry step and moves on by one, wrapping at the size passed in
    // that call. An entry at 6 in a 4-step pattern restarts at 0; it is not folded to 6 % 4 = 2.
    struct Case {
        const char* what;
        int start, pattern_size;
        int expected[5];
    } cases[] = {
        {"from the start", 0, 4, {0, 1, 2, 3, 0}},
        {"from the middle", 2, 4, {2, 3, 0, 1, 2}},
        {"entry beyond a pattern made shorter", 6, 4, {0, 1, 2, 3, 0}},
        {"one-step pattern", 0, 1, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StepEntry entry;
        entry.go_to(c.start);
        // The calls depend on each other, so all five use one entry, and each row starts with a
        // new one.
        for (int expected : c.expected) EXPECT_EQ(entry.take(c.pattern_size), expected);
    }
}

TEST(StepRecord, MidiNotesInEqualTemperament) {
    struct Case {
        int note;
        float hz;
    } cases[] = {{69, 440.0f}, {57, 220.0f},   {81, 880.0f},     {60, 261.62558f},
                 {45, 110.0f}, {0, 8.175799f}, {127, 12543.854f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(note_hz(c.note), c.hz) << c.note;
}

}  // namespace
}  // namespace synth
