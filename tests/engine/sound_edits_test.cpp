// Undo of sound edits: keys, switches and a knob drag of any parameter row (every kind),
// one undo per drag, redo, a new edit dropping the redo, the depth, and the envelope's
// gain under the LFO, which the music moves, left alone.
#include "engine/compose/sound_edits.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/tables/param_table.h"

namespace SYNTH_NS {
namespace {

const ParamRow& row_of(INSTRUMENT& i, const char* field) {
    for (const ParamRow* row : param_rows(i.kind_name))
        if (std::strcmp(row->field, field) == 0) return *row;
    throw "no such row";
}

TEST(SoundEdits, EveryRowOfEveryKindUndoesAndRedoes) {
    TB303 bass;
    OSC osc;
    TB808 drum;
    for (INSTRUMENT* i : {static_cast<INSTRUMENT*>(&bass), static_cast<INSTRUMENT*>(&osc),
                          static_cast<INSTRUMENT*>(&drum)}) {
        for (const ParamRow* row : param_rows(i->kind_name)) {
            if (row->is_step() || row->raise == nullptr) continue;
            SoundEdits edits;
            const SoundState start = read_sound(*i);
            const float was = row->get(*i, 0);
            if (!edits.edit(*i, [&] { row->raise(*i); })) continue;  // already at its end
            const float raised = row->get(*i, 0);
            ASSERT_TRUE(edits.undo(*i)) << i->kind_name << " " << row->field;
            EXPECT_EQ(row->get(*i, 0), was) << i->kind_name << " " << row->field;
            EXPECT_TRUE(read_sound(*i).same(start)) << i->kind_name << " " << row->field;
            ASSERT_TRUE(edits.redo(*i));
            EXPECT_EQ(row->get(*i, 0), raised) << i->kind_name << " " << row->field;
            edits.undo(*i);
        }
    }
}

TEST(SoundEdits, ADragIsOneUndoAndANewEditDropsTheRedo) {
    TB303 bass;
    SoundEdits edits;
    const ParamRow& volume = row_of(bass, "Volume");
    const ParamRow& cutoff = row_of(bass, "Filter_HiCutOff");
    const float v0 = volume.get(bass, 0);
    EXPECT_TRUE(edits.edit(bass, [&] { volume.raise(bass); }));  // a key
    const float v1 = volume.get(bass, 0);
    edits.begin(bass);  // a drag of five pixels, over two knobs' worth of changes
    for (int px = 0; px < 5; ++px) edits.edit(bass, [&] { volume.raise(bass); });
    cutoff.raise(bass);
    EXPECT_TRUE(edits.end(bass));
    EXPECT_FALSE(edits.edit(bass, [] {})) << "a key that changes no sound is no edit";

    ASSERT_TRUE(edits.undo(bass));
    EXPECT_EQ(volume.get(bass, 0), v1);
    ASSERT_TRUE(edits.undo(bass));
    EXPECT_EQ(volume.get(bass, 0), v0);
    EXPECT_FALSE(edits.undo(bass));
    ASSERT_TRUE(edits.redo(bass));
    EXPECT_EQ(volume.get(bass, 0), v1);
    edits.edit(bass, [&] { volume.lower(bass); });
    EXPECT_FALSE(edits.redo(bass)) << "a new edit drops what could be redone";
}

TEST(SoundEdits, KeepsTheLastSixtyFour) {
    TB303 bass;
    SoundEdits edits;
    const ParamRow& volume = row_of(bass, "Volume");
    volume.set(bass, 0, 0.0f);
    for (int n = 0; n < 70; ++n) edits.edit(bass, [&] { volume.set(bass, 0, (n + 1) / 100.0f); });
    int undone = 0;
    while (edits.undo(bass)) ++undone;
    EXPECT_EQ(undone, static_cast<int>(SoundEdits::kDepth));
    EXPECT_FLOAT_EQ(volume.get(bass, 0), 0.06f);
}

#if SYNTH_DESK
// Under the LFO the envelope's gain moves with the music: its moves are no edit, and an
// undo of another knob leaves it where the LFO has it.
TEST(SoundEdits, TheEnvelopeUnderTheLfoIsTheLfos) {
    TB303 bass;
    SoundEdits edits;
    row_of(bass, "LFO").set(bass, 0, 1.0f);
    const ParamRow& envelope = row_of(bass, "Enveloppe_Level");
    EXPECT_FALSE(edits.edit(bass, [&] { envelope.set(bass, 0, 0.3f); }));
    EXPECT_TRUE(edits.edit(bass, [&] { row_of(bass, "Volume").raise(bass); }));
    envelope.set(bass, 0, 0.7f);
    ASSERT_TRUE(edits.undo(bass));
    EXPECT_FLOAT_EQ(envelope.get(bass, 0), 0.7f);
}
#endif

}  // namespace
}  // namespace SYNTH_NS
