// Recording from a keyboard on real instruments of each kind: what the rendering thread
// captures lands, once the interface takes the queue, in the step rounding gives (while
// playing) or at the step entry point (while stopped), as a pitch, a hit or a rest, each
// note an edit of its own for undo.
#include "rack/midi/recording.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/compose/pattern_edits.h"
#include "engine/tables/param_table.h"
#include "engine/voices/drum_velocity.h"

namespace SYNTH_NS {
namespace {

struct Rack {
    std::unique_ptr<INSTRUMENT> tb303{new TB303}, tb808{new TB808}, osc{new OSC};
    std::vector<INSTRUMENT*> all() { return {tb303.get(), tb808.get(), osc.get()}; }
};

const ParamRow& steps_of(const INSTRUMENT& i) {
    for (const ParamRow* row : kind_param_rows(i))
        if (row->is_step()) return *row;
    throw "no step row";
}

// What a cell holds after a note: a drum's hit, or the note's pitch.
float written(const INSTRUMENT& i, float hz) {
    return steps_of(i).type == ParamType::StepHit ? 1.0f : hz;
}

TEST(Recording, PlayingNoteGoesToTheNearestStep) {
    // Steps of 101 frames (NoteDur 100): from frame 51 of a step a note belongs to the next.
    const struct {
        int step, step_sample, expected;
    } cases[] = {{3, 10, 3}, {3, 50, 3}, {3, 51, 4}, {7, 90, 0}};
    for (const auto& c : cases) {
        Rack rack;
        for (INSTRUMENT* i : rack.all()) {
            SCOPED_TRACE(std::string(i->kind_name) + " step " + std::to_string(c.step) + " frame " +
                         std::to_string(c.step_sample));
            i->Pattern_Size = 8;
            i->Step = c.step;
            i->Step_Sample = c.step_sample;
            for (int s = 0; s < 8; ++s) steps_of(*i).set(*i, s, 0.0f);
            set_record_armed(*i, true);
            ASSERT_TRUE(capture_note(*i, 69, true, 100.0f));
            EXPECT_TRUE(apply_captured(rack.all()));
            for (int s = 0; s < 8; ++s)
                EXPECT_EQ(steps_of(*i).get(*i, s), s == c.expected ? written(*i, 440.0f) : 0.0f)
                    << "step " << s;
            // One recorded note, one undo.
            EXPECT_TRUE(pattern_edits().undo(*i));
            EXPECT_EQ(steps_of(*i).get(*i, c.expected), 0.0f);
        }
    }
}

// Notes, the pedal's rest and the key's rest fill one step each and wrap at the pattern's
// end; arming again (here by CC 89) starts over at the first step.
TEST(Recording, StepEntryFillsStepsInTurn) {
    Rack rack;
    for (INSTRUMENT* i : rack.all()) {
        SCOPED_TRACE(i->kind_name);
        i->Pattern_Size = 4;
        const ParamRow& row = steps_of(*i);
        for (int s = 0; s < 4; ++s) row.set(*i, s, 1.0f);  // a hit, or 1 Hz: rests must clear it
        ASSERT_TRUE(apply_cc(*i, 89, 127));
        EXPECT_TRUE(record_armed(*i));
        capture_note(*i, 60, false, 0.0f);
        capture_rest(*i);
        capture_note(*i, 64, false, 0.0f);
        apply_captured(rack.all());
        enter_rest(*i);
        EXPECT_EQ(entry_step(*i), 0);
        EXPECT_FLOAT_EQ(row.get(*i, 0), written(*i, 261.62558f));
        EXPECT_EQ(row.get(*i, 1), 0.0f);
        EXPECT_FLOAT_EQ(row.get(*i, 2), written(*i, 329.62756f));
        EXPECT_EQ(row.get(*i, 3), 0.0f);
        capture_note(*i, 69, false, 0.0f);
        apply_captured(rack.all());
        EXPECT_EQ(row.get(*i, 0), written(*i, 440.0f));
        EXPECT_EQ(entry_step(*i), 1);
        ASSERT_TRUE(apply_cc(*i, 89, 0));
        apply_captured(rack.all());
        ASSERT_TRUE(apply_cc(*i, 89, 127));
        apply_captured(rack.all());
        EXPECT_EQ(entry_step(*i), 0);
        set_record_armed(*i, false);
    }
}

// A drum's recorded hit takes a velocity level from the Note On's velocity by thresholds
// (soft below 48, accent from 100); a rest puts the step back to a plain hit. One edit each.
TEST(Recording, DrumNoteVelocityGivesTheStepsLevel) {
    const struct {
        int velocity;
        int32_t level;
    } cases[] = {{1, synth::kVelocitySoft},     {47, synth::kVelocitySoft},
                 {48, synth::kVelocityNormal},  {99, synth::kVelocityNormal},
                 {100, synth::kVelocityAccent}, {127, synth::kVelocityAccent}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.velocity);
        TB808 drum;
        std::vector<INSTRUMENT*> list{&drum};
        drum.Pattern_Size = 8;
        drum.Step = 2;
        drum.Step_Sample = 10;
        set_record_armed(drum, true);
        ASSERT_TRUE(capture_note(drum, 36, true, 100.0f, NoteTouch{true, c.velocity, false}));
        apply_captured(list);
        EXPECT_EQ(drum.cell(2).get(), 1);
        EXPECT_EQ(drum.velocity(2).get(), c.level);
        EXPECT_TRUE(pattern_edits().undo(drum));
        EXPECT_EQ(drum.velocity(2).get(), synth::kVelocityNormal);
        EXPECT_EQ(drum.cell(2).get(), 0);
    }
    TB808 drum;
    std::vector<INSTRUMENT*> list{&drum};
    drum.velocity(0) = synth::kVelocityAccent;
    drum.cell(0) = 1;
    set_record_armed(drum, true);
    capture_rest(drum);
    apply_captured(list);
    EXPECT_EQ(drum.cell(0).get(), 0);
    EXPECT_EQ(drum.velocity(0).get(), synth::kVelocityNormal);
}

}  // namespace
}  // namespace SYNTH_NS
