// What MIDI clock, transport and notes do to an instrument (engine/external_control.h).
#include "engine/transport/external_control.h"

#include <gtest/gtest.h>

#include "render_helpers.h"

namespace SYNTH_NS {
namespace {

// begin_step on an 8-step drum at step 3, NoteDur 1000, then one frame rendered.
TEST(ExternalControl, BeginStepMakesTheClockStepTheOne) {
    struct Case {
        int step_sample;  // frames into the step when the pulse comes
        int position;
        bool force;
        int step;   // Step after the frame
        int after;  // Step_Sample after the frame
    };
    const Case cases[] = {
        {600, 10, false, 2, 0},  // boundary still ahead: made to fall now, into 10 mod 8
        {100, 4, false, 4, 1},   // boundary came a little early: only put back in line
        {100, 9, true, 1, 0},    // Start / Continue: always a boundary
        {600, -1, false, 7, 0},  // positions before the song's start wrap
        {600, 8, false, 0, 0},   // into step 0 through the pattern's end
    };
    for (const Case& c : cases) {
        TB808 drum;
        drum.NoteDur = 1000.0f;
        drum.Step = 3;
        drum.Step_Sample = c.step_sample;
        begin_step(drum, c.position, c.force);
        render(drum, 1);
        EXPECT_EQ(drum.Step.get(), c.step) << c.step_sample << " " << c.position;
        EXPECT_EQ(drum.Step_Sample.get(), c.after) << c.step_sample << " " << c.position;
    }
}

// place_step on an 8-step drum at NoteDur 999.5 (1000 frames a step): the step the grid
// names, and the frames rendered until the step after it begins.
TEST(ExternalControl, PlaceStepPutsTheNextBoundaryWhereTheGridSays) {
    struct Case {
        const char* what;
        int step, step_sample;  // before
        int position, to_boundary;
        int placed;          // Step right after placing
        int boundary_after;  // frames rendered until the step after `placed` begins
    };
    const Case cases[] = {
        {"in step, behind the grid", 3, 100, 3, 400, 3, 400},
        {"in step, ahead of the grid", 3, 900, 3, 700, 3, 700},
        {"one behind, the grid's step just begun: its boundary sounds", 2, 999, 3, 1000, 2, 1},
        {"elsewhere: moved without a boundary", 6, 10, 11, 250, 3, 250},
    };
    for (const Case& c : cases) {
        TB808 drum;
        drum.NoteDur = 999.5f;
        drum.Step = c.step;
        drum.Step_Sample = c.step_sample;
        place_step(drum, c.position, c.to_boundary);
        EXPECT_EQ(drum.Step.get(), c.placed) << c.what;
        int frames = 0;
        while (drum.Step.get() == c.placed && frames < 2000) {
            render(drum, 1);
            ++frames;
        }
        EXPECT_EQ(frames, c.boundary_after) << c.what;
    }
}

TEST(ExternalControl, LocateMovesWithoutABoundary) {
    TB303 bass;
    bass.Step_Sample = 700;
    locate_step(bass, 35);
    EXPECT_EQ(bass.Step.get(), 35 % 16);
    EXPECT_EQ(bass.Step_Sample.get(), 0);
}

TEST(ExternalControl, TransposePlaysEveryNoteTimesTheFactor) {
    TB303 held, doubled;
    chain_off(held);
    chain_off(doubled);
    for (int s = 0; s < 16; ++s) doubled.cell(s) = held.cell(s) * 2.0f;
    transpose(held, 2.0f);  // an octave up: note 72 against middle C
    EXPECT_EQ(render(held, 20000), render(doubled, 20000));
    transpose(held, 1.0f);
    EXPECT_EQ(held.Transpose.get(), 1.0f);
}

TEST(ExternalControl, StrikeSoundsTheDrumToTheEndOfTheStep) {
    TB808 drum;
    chain_off(drum);
    drum.NoteDur = 1000.0f;
    const auto loud = [](const std::vector<int16_t>& v) {
        return std::any_of(v.begin(), v.end(), [](int16_t s) { return s > 1000 || s < -1000; });
    };
    EXPECT_FALSE(loud(render(drum, 500)));  // no hit in the pattern: silence
    strike(drum);
    EXPECT_TRUE(loud(render(drum, 400)));
    render(drum, 200);  // past the boundary
    EXPECT_FALSE(loud(render(drum, 500)));
    OSC osc;
    strike(osc);  // other kinds ignore notes
    transpose(osc, 2.0f);
}

}  // namespace
}  // namespace SYNTH_NS
