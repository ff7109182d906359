// The arrangement: positions to section, bar and step and back, the bar that follows as
// the song plays (loops, the song's end), the edits kept inside their ranges, and undo.
#include "engine/compose/arrangement.h"

#include <gtest/gtest.h>

#include "engine/compose/song_edits.h"
#include "engine/transport/tempo.h"

namespace synth {
namespace {

// Sections of 2, 1 and 3 bars: bars 0-1, 2, 3-5 of the song.
Arrangement three_sections() {
    Arrangement a;
    a.set_bars(0, 2);
    Section one, three;
    three.bars = 3;
    a.insert(1, one);
    a.insert(2, three);
    return a;
}

TEST(Arrangement, PositionsMapToSectionBarAndStepAndBack) {
    const Arrangement a = three_sections();
    ASSERT_EQ(a.total_bars(), 6);
    ASSERT_EQ(a.length(), 96);
    const struct {
        int64_t sixteenth;
        SongPlace place;
    } cases[] = {
        {0, {0, 0, 0}},
        {15, {0, 0, 15}},
        {16, {0, 1, 0}},
        {31, {0, 1, 15}},
        {32, {1, 0, 0}},
        {47, {1, 0, 15}},
        {48, {2, 0, 0}},
        {95, {2, 2, 15}},
        {96, {0, 0, 0}},  // past the end: the
                          // song from bar 1
                          // again
        {-1, {2, 2, 15}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(a.place(c.sixteenth), c.place) << c.sixteenth;
        EXPECT_EQ(a.sixteenth(c.place), ((c.sixteenth % 96) + 96) % 96) << c.sixteenth;
    }
    EXPECT_EQ(a.first_bar(2), 3);
    EXPECT_EQ(a.section_at_bar(5), 2);
}

TEST(Arrangement, TheNextBarFollowsLoopsAndTheSongsEnd) {
    const struct {
        bool looping;
        int first, last;
        int bar, next;
    } cases[] = {
        {false, 0, 0, 0, 1}, {false, 0, 0, 1, 2}, {false, 0, 0, 5, 0},  // the song again
        {true, 1, 1, 2, 2},                                             // one bar looped
        {true, 0, 0, 1, 0},  {true, 0, 0, 0, 1},                        // a section of two
        {true, 1, 2, 5, 2},  {true, 1, 2, 3, 4},                        // a range
        {true, 2, 2, 0, 3},                                             // outside the loop: into it
    };
    for (const auto& c : cases) {
        Arrangement a = three_sections();
        ASSERT_TRUE(a.set_loop(c.looping, c.first, c.last));
        EXPECT_EQ(a.next_bar(c.bar), c.next)
            << c.looping << " " << c.first << ".." << c.last << " from " << c.bar;
    }
}

TEST(Arrangement, EditsStayInRange) {
    Arrangement a = three_sections();
    EXPECT_TRUE(a.duplicate(2));
    EXPECT_EQ(a.size(), 4);
    EXPECT_EQ(a.section(3).bars, 3);
    EXPECT_TRUE(a.move(3, 0));
    EXPECT_EQ(a.section(0).bars, 3);
    EXPECT_EQ(a.section(1).bars, 2);
    EXPECT_TRUE(a.set_pattern(1, 4, kSilent));
    EXPECT_EQ(a.section(1).patterns[4], kSilent);
    EXPECT_TRUE(a.set_tempo(1, 140));
    EXPECT_TRUE(a.set_tempo(1, kNoTempo));
    const struct {
        const char* what;
        bool done;
    } refused[] = {
        {"bars 0", a.set_bars(0, 0)},
        {"bars past the limit", a.set_bars(0, kMaxSectionBars + 1)},
        {"tempo below the range", a.set_tempo(0, kTempoLow - 1)},
        {"tempo above the range", a.set_tempo(0, kTempoHigh + 1)},
        {"pattern below silent", a.set_pattern(0, 0, -2)},
        {"instrument past the rack", a.set_pattern(0, kRackSize, 1)},
        {"section past the end", a.set_bars(4, 1)},
        {"move onto itself", a.move(1, 1)},
        {"loop backwards", a.set_loop(true, 2, 1)},
    };
    for (const auto& r : refused) EXPECT_FALSE(r.done) << r.what;
    // The marks stay inside the song as sections go; the last section stays.
    ASSERT_TRUE(a.set_loop(true, 3, 3));
    ASSERT_TRUE(a.set_play_from(3));
    while (a.size() > 1) ASSERT_TRUE(a.remove(a.size() - 1));
    EXPECT_FALSE(a.remove(0));
    EXPECT_EQ(a.loop_first, 0);
    EXPECT_EQ(a.loop_last, 0);
    EXPECT_EQ(a.play_from, 0);
    for (int i = 1; i < kMaxSections; ++i) ASSERT_TRUE(a.insert(0, Section{}));
    EXPECT_FALSE(a.insert(0, Section{})) << "more than kMaxSections";
}

TEST(Arrangement, EditsUndoAndRedoAndPublish) {
    SongBoard board;
    SongEdits edits(board);
    edits.replace(three_sections());
    EXPECT_EQ(board.take(), three_sections());
    EXPECT_TRUE(edits.edit([](Arrangement& a) { return a.remove(0); }));
    EXPECT_TRUE(edits.edit([](Arrangement& a) { return a.set_bars(0, 4); }));
    EXPECT_FALSE(edits.edit([](Arrangement& a) { return a.set_bars(0, 4); })) << "no change";
    EXPECT_EQ(board.take().total_bars(), 7);
    EXPECT_TRUE(edits.undo());
    EXPECT_EQ(board.take().total_bars(), 4);
    EXPECT_TRUE(edits.undo());
    EXPECT_EQ(board.take(), three_sections());
    EXPECT_FALSE(edits.undo());
    EXPECT_TRUE(edits.redo());
    EXPECT_EQ(edits.song().size(), 2);
    EXPECT_TRUE(edits.edit([](Arrangement& a) { return a.duplicate(0); }));
    EXPECT_FALSE(edits.redo()) << "a new edit drops what could be redone";
    board.release();
}

}  // namespace
}  // namespace synth
