#include "engine/compose/note_names.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace synth {
namespace {

TEST(NoteNames, EqualTemperedFrequencies) {
    struct Case {
        int note;
        float hz;
    };
    const Case cases[] = {
        {69, 440.0f},   {57, 220.0f},      {45, 110.0f},    {36, 65.406395f},  {60, 261.62558f},
        {0, 8.175799f}, {127, 12543.854f}, {-5, 8.175799f}, {200, 12543.854f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(note_hz(c.note), c.hz) << "note " << c.note;
}

TEST(NoteNames, SemitoneMovesFromOnAndOffGrid) {
    struct Case {
        float from, up, down;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {110.0f, note_hz(46), note_hz(44)},  // on the grid: to the neighbours
        {440.0f, note_hz(70), note_hz(68)},
        {65.0f, note_hz(36), note_hz(35)},           // C2 is 65.41: up reaches it, down passes B1
        {100.0f, note_hz(44), note_hz(43)},          // between G2 and G#2
        {65.406395f, note_hz(37), note_hz(35)},      // C2 as a float: on the grid
        {note_hz(127), note_hz(127), note_hz(126)},  // the top: up stays
        {20000.0f, 20000.0f, note_hz(127)},          // above the range: up never lowers it
        {note_hz(0), note_hz(1), note_hz(0)},        // the bottom: down stays
        {5.0f, note_hz(0), 5.0f},                    // below the range: down never raises it
        {0.0f, note_hz(0), 0.0f},                    // silence: up starts at the lowest note
        {-110.0f, -note_hz(46), -note_hz(44)},       // a negative frequency keeps its sign
        {nan, note_hz(0), nan},
    };
    for (const Case& c : cases) {
        const float up = semitone_up(c.from), down = semitone_down(c.from);
        EXPECT_TRUE(std::isnan(c.up) ? std::isnan(up) : up == c.up) << c.from << " Hz up: " << up;
        EXPECT_TRUE(std::isnan(c.down) ? std::isnan(down) : down == c.down)
            << c.from << " Hz down: " << down;
    }
}

TEST(NoteNames, SemitonesWalkTheWholeRangeAndBack) {
    float hz = 0.0f;
    for (int n = 0; n <= 127; ++n) {
        hz = semitone_up(hz);
        ASSERT_EQ(nearest_note(hz), n);
        ASSERT_TRUE(on_grid(hz));
    }
    EXPECT_EQ(semitone_up(hz), hz);
    for (int n = 126; n >= 0; --n) ASSERT_EQ(nearest_note(hz = semitone_down(hz)), n);
}

TEST(NoteNames, NamesAcrossOctaves) {
    struct Case {
        float hz;
        const char* name;
        const char* readout;
    };
    const Case cases[] = {
        {110.0f, "A2", "A2 110.0"},        {440.0f, "A4", "A4 440.0"},
        {65.0f, "C2", "C2 65.0"},          {65.406395f, "C2", "C2 65.4"},
        {note_hz(0), "C-1", "C-1 8.2"},    {note_hz(127), "G9", "G9 12543.9"},
        {note_hz(61), "C#4", "C#4 277.2"}, {note_hz(35), "B1", "B1 61.7"},
        {0.0f, "C-1", "C-1 0.0"},          {-220.0f, "A3", "A3 -220.0"},
        {20000.0f, "G9", "G9 20000.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(note_name(c.hz), c.name) << c.hz;
        EXPECT_EQ(note_readout(c.hz), c.readout) << c.hz;
    }
}

TEST(NoteNames, AnEmptyStepIsARest) {
    EXPECT_EQ(step_name(0.0f), "---");
    EXPECT_EQ(step_name(note_hz(0)), "C-1");  // the lowest note is a note
    EXPECT_EQ(step_name(-0.5f), "C-1");
}

}  // namespace
}  // namespace synth
