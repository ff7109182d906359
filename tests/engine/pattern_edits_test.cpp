#include "engine/compose/pattern_edits.h"

#include <gtest/gtest.h>

#include "engine/compose/note_names.h"
#include "engine/tables/param_table.h"

namespace SYNTH_NS {
namespace {

using synth::note_hz;

// The step row of a kind: how the keys and knobs edit the pattern playing.
const ParamRow& steps_of(INSTRUMENT& i) {
    for (const ParamRow* row : kind_param_rows(i))
        if (row->is_step()) return *row;
    throw "no step row";
}

TEST(PatternEdits, KeysKnobsAndToolsUndoInTurn) {
    TB303 bass;
    OSC osc;
    TB808 drum;
    for (INSTRUMENT* i : {static_cast<INSTRUMENT*>(&bass), static_cast<INSTRUMENT*>(&osc),
                          static_cast<INSTRUMENT*>(&drum)}) {
        PatternEdits edits;
        const ParamRow& row = steps_of(*i);
        const synth::Pattern start = read_pattern(*i);
        ASSERT_GT(start.size, 0) << i->kind_name;
        // A key press, a drag of several pixels (one gesture), a tool.
        EXPECT_TRUE(edits.edit(*i, [&] { row.set(*i, 0, row.get(*i, 0) == 1.0f ? 0.0f : 1.0f); }));
        const synth::Pattern after_key = read_pattern(*i);
        edits.begin(*i);
        for (int px = 0; px < 5; ++px) row.set(*i, 1, row.get(*i, 1) == 1.0f ? 0.0f : 1.0f);
        EXPECT_TRUE(edits.end(*i));
        const synth::Pattern after_drag = read_pattern(*i);
        EXPECT_TRUE(edits.run(*i, PatternTool::Clear)) << i->kind_name;
        EXPECT_FALSE(edits.edit(*i, [] {})) << "an edit that changes nothing is not recorded";

        ASSERT_TRUE(edits.undo(*i));
        EXPECT_TRUE(read_pattern(*i).same_cells(after_drag)) << i->kind_name;
        ASSERT_TRUE(edits.undo(*i));
        EXPECT_TRUE(read_pattern(*i).same_cells(after_key)) << i->kind_name;
        ASSERT_TRUE(edits.undo(*i));
        EXPECT_TRUE(read_pattern(*i).same_cells(start)) << i->kind_name;
        EXPECT_FALSE(edits.undo(*i));
        ASSERT_TRUE(edits.redo(*i));
        EXPECT_TRUE(read_pattern(*i).same_cells(after_key)) << i->kind_name;
    }
}

// A bass line's step attributes are part of its pattern: a change of them alone is an
// edit that undo takes back, and the tools move them on the instrument itself.
TEST(PatternEdits, StepAttributesAreEditedAndUndone) {
    PatternEdits edits;
    TB303 bass;
    EXPECT_TRUE(edits.edit(bass, [&] { bass.attrs(2) = synth::kSlide | synth::kAccent; }));
    EXPECT_TRUE(edits.edit(bass, [&] { bass.attrs(5) = synth::kTie; }));
    EXPECT_TRUE(edits.run(bass, PatternTool::RotateRight));
    EXPECT_EQ(bass.attrs(3).get(), synth::kSlide | synth::kAccent);
    EXPECT_EQ(bass.attrs(6).get(), synth::kTie);
    EXPECT_EQ(bass.attrs(2).get(), 0);
    EXPECT_TRUE(edits.run(bass, PatternTool::OctaveUp));
    EXPECT_EQ(bass.attrs(6).get(), synth::kTie) << "transposed, kept";
    ASSERT_TRUE(edits.undo(bass));
    ASSERT_TRUE(edits.undo(bass));
    EXPECT_EQ(bass.attrs(2).get(), synth::kSlide | synth::kAccent);
    EXPECT_EQ(bass.attrs(5).get(), synth::kTie);
    ASSERT_TRUE(edits.undo(bass));
    EXPECT_EQ(bass.attrs(5).get(), 0);
    ASSERT_TRUE(edits.redo(bass));
    EXPECT_EQ(bass.attrs(5).get(), synth::kTie);
    // Copied from one bass line, pasted over the other's pattern.
    TB303 other;
    edits.run(bass, PatternTool::Copy);
    EXPECT_TRUE(edits.run(other, PatternTool::Paste));
    EXPECT_EQ(other.attrs(2).get(), synth::kSlide | synth::kAccent);
}

TEST(PatternEdits, GeneratedLinesAreWrittenAndHitsStayWhole) {
    PatternEdits edits;
    TB303 bass;
    edits.generator.root = 0;
    edits.generator.scale = synth::Scale::Major;
    ASSERT_TRUE(edits.run(bass, PatternTool::Generate));
    const synth::Pattern first = read_pattern(bass);
    ASSERT_TRUE(edits.run(bass, PatternTool::GenerateNext));
    EXPECT_EQ(edits.generator.seed, 2u);
    edits.generator.seed = 1;
    edits.run(bass, PatternTool::Generate);
    EXPECT_TRUE(read_pattern(bass).same_cells(first)) << "the shown seed makes the line again";

    TB808 drum;
    edits.generator.density = 100;
    ASSERT_TRUE(edits.run(drum, PatternTool::Generate));
    for (int s = 0; s < drum.Pattern_Size; ++s) EXPECT_EQ(drum.cell(s).get(), 1);
}

#if SYNTH_DESK
TEST(PatternEdits, UndoRestoresTheRowEditedEvenAfterThePatternChanged) {
    PatternEdits edits;
    TB303 bass;
    bass.Pattern = 3;
    const float was = bass.Patterns[3][0];
    edits.edit(bass, [&] { bass.Patterns[3][0] = note_hz(45); });
    bass.Pattern = 7;
    const float other = bass.Patterns[7][0];
    ASSERT_TRUE(edits.undo(bass));
    EXPECT_EQ(bass.Patterns[3][0].get(), was);
    EXPECT_EQ(bass.Patterns[7][0].get(), other);
    ASSERT_TRUE(edits.redo(bass));
    EXPECT_EQ(bass.Patterns[3][0].get(), note_hz(45));
}
#endif

}  // namespace
}  // namespace SYNTH_NS

namespace SYNTH_NS {
namespace {

// Changes made outside the edits (a MIDI controller, a loaded file) are found at the
// next look: a sweep over several looks is one edit, and the edits' own changes are not
// taken for outside ones.
TEST(PatternEdits, OutsideChangesFoundAtALookUndoAsOneEdit) {
    PatternEdits edits;
    TB303 bass;
    const synth::Pattern start = read_pattern(bass);
    EXPECT_FALSE(edits.look(bass));
    for (int pass = 1; pass <= 3; ++pass) {  // a controller swept over three passes
        bass.cell(2) = 100.0f + static_cast<float>(pass);
        EXPECT_TRUE(edits.look(bass)) << pass;
    }
    EXPECT_FALSE(edits.look(bass));  // the sweep ended
    const synth::Pattern swept = read_pattern(bass);
    edits.edit(bass, [&] { bass.cell(3) = 50.0f; });
    EXPECT_FALSE(edits.look(bass)) << "the edits' own change";
    const float cell4 = bass.cell(4);
    bass.cell(4) = 60.0f;  // after an edit: a new outside change
    EXPECT_TRUE(edits.look(bass));

    ASSERT_TRUE(edits.undo(bass));
    EXPECT_EQ(bass.cell(4).get(), cell4);
    EXPECT_FALSE(edits.look(bass)) << "undo is the edits' own change";
    ASSERT_TRUE(edits.undo(bass));
    EXPECT_TRUE(read_pattern(bass).same_cells(swept));
    ASSERT_TRUE(edits.undo(bass));
    EXPECT_TRUE(read_pattern(bass).same_cells(start));
    EXPECT_FALSE(edits.undo(bass));
}

}  // namespace
}  // namespace SYNTH_NS
