#include "engine/compose/pattern_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/compose/note_names.h"
#include "engine/compose/pattern_generator.h"
#include "engine/compose/pattern_history.h"
#include "engine/compose/step_attrs.h"

namespace synth {
namespace {

// With size left at -1 every given cell is played; a smaller size leaves the remaining cells
// stored but unplayed.
Pattern make(std::vector<float> cells, bool hits = false, int size = -1) {
    Pattern p;
    p.hits = hits;
    p.size = size < 0 ? static_cast<int>(cells.size()) : size;
    for (size_t i = 0; i < cells.size(); ++i) p.cells[i] = cells[i];
    return p;
}

std::vector<float> played(const Pattern& p, int n) {
    return std::vector<float>(p.cells.begin(), p.cells.begin() + n);
}

const float A2 = note_hz(45), B2 = note_hz(47), C3 = note_hz(48), A3 = note_hz(57);

TEST(PatternTools, EachToolOnAKnownPattern) {
    struct Case {
        const char* name;
        bool (*tool)(Pattern&);
        Pattern before;
        std::vector<float> after;  // the first after.size() cells
        bool changed;
    };
    const Case cases[] = {
        {"clear notes", clear_pattern, make({A2, B2, C3}), {0, 0, 0}, true},
        {"clear hits", clear_pattern, make({1, 0, 1}, true), {0, 0, 0}, true},
        {"clear leaves unplayed steps",
         clear_pattern,
         make({A2, B2, C3}, false, 2),
         {0, 0, C3},
         true},
        {"semitone up",
         [](Pattern& p) { return transpose_pattern(p, 1); },
         make({A2, 0, 100.0f}),
         {note_hz(46), 0, 100.0f * std::exp2(1.0f / 12.0f)},
         true},
        {"octave down",
         [](Pattern& p) { return transpose_pattern(p, -12); },
         make({A3, C3}),
         {A2, note_hz(36)},
         true},
        {"octave up at the top",
         [](Pattern& p) { return transpose_pattern(p, 12); },
         make({note_hz(120)}),
         {note_hz(127)},
         true},
        {"hits do not transpose",
         [](Pattern& p) { return transpose_pattern(p, 1); },
         make({1, 0}, true),
         {1, 0},
         false},
        {"rotate left",
         [](Pattern& p) { return rotate_pattern(p, -1); },
         make({1, 2, 3, 4, 9}, false, 4),
         {2, 3, 4, 1, 9},
         true},
        {"rotate right",
         [](Pattern& p) { return rotate_pattern(p, 1); },
         make({1, 2, 3, 4, 9}, false, 4),
         {4, 1, 2, 3, 9},
         true},
        {"rotate a uniform pattern",
         [](Pattern& p) { return rotate_pattern(p, 1); },
         make({5, 5, 5}),
         {5, 5, 5},
         false},
    };
    for (const Case& c : cases) {
        Pattern p = c.before;
        EXPECT_EQ(c.tool(p), c.changed) << c.name;
        EXPECT_EQ(played(p, static_cast<int>(c.after.size())), c.after) << c.name;
    }
}

// A paste writes as many steps as the shorter of clip and target: two steps into four leave 3, 4
// in place, and three steps into a size of 1 change one cell. An empty clip or a clip of the other
// sort is refused.
TEST(PatternTools, CopyThenPasteBetweenLengthsAndSorts) {
    PatternClip clip;
    Pattern target = make({1, 2, 3, 4});
    EXPECT_FALSE(paste_pattern(clip, target)) << "nothing copied yet";
    copy_pattern(make({7, 8}), clip);
    EXPECT_TRUE(paste_pattern(clip, target));
    EXPECT_EQ(played(target, 4), (std::vector<float>{7, 8, 3, 4}));
    Pattern hits = make({0, 1}, true);
    EXPECT_FALSE(paste_pattern(clip, hits)) << "notes never paste into hits";
    Pattern shorter = make({1, 2, 3}, false, 1);
    copy_pattern(make({7, 8, 9}), clip);
    paste_pattern(clip, shorter);
    EXPECT_EQ(played(shorter, 3), (std::vector<float>{7, 2, 3}));
}

// A drum's velocities go with its hits: rotated with them, pasted with them (only over the
// steps both patterns play), back to plain when cleared, plain where the generator writes.
TEST(PatternTools, DrumVelocitiesTravelWithTheirHits) {
    auto velocities = [](const Pattern& p, int n) {
        return std::vector<int32_t>(p.velocities.begin(), p.velocities.begin() + n);
    };
    Pattern drum = make({1, 0, 1, 1}, true);
    drum.velocities[0] = 1;
    drum.velocities[2] = 2;
    drum.velocities[4] = 3;  // past the steps that play: no tool touches it
    const struct {
        bool (*tool)(Pattern&);
        std::vector<float> cells;
        std::vector<int32_t> velocities;
    } cases[] = {
        {[](Pattern& p) { return rotate_pattern(p, -1); }, {0, 1, 1, 1}, {0, 2, 0, 1, 3}},
        {[](Pattern& p) { return rotate_pattern(p, 1); }, {1, 1, 0, 1}, {0, 1, 0, 2, 3}},
        {[](Pattern& p) { return clear_pattern(p); }, {0, 0, 0, 0}, {0, 0, 0, 0, 3}},
    };
    for (const auto& c : cases) {
        Pattern p = drum;
        EXPECT_TRUE(c.tool(p));
        EXPECT_EQ(played(p, 4), c.cells);
        EXPECT_EQ(velocities(p, 5), c.velocities);
    }
    // Clearing a pattern of rests whose velocities were set is still a change.
    Pattern rests = make({0, 0}, true);
    rests.velocities[1] = 1;
    EXPECT_TRUE(clear_pattern(rests));
    EXPECT_EQ(rests.velocities[1], 0);

    PatternClip clip;
    copy_pattern(drum, clip);
    Pattern two = make({0, 0}, true);
    EXPECT_TRUE(paste_pattern(clip, two));
    EXPECT_EQ(velocities(two, 3), (std::vector<int32_t>{1, 0, 0}));
    Pattern same = two;
    EXPECT_FALSE(paste_pattern(clip, same));  // nothing new: not a change

    Pattern generated = drum;
    generate_pattern(GeneratorSettings{}, generated);
    EXPECT_EQ(velocities(generated, 5), (std::vector<int32_t>{0, 0, 0, 0, 3}));
    // A velocity alone makes another pattern, as undo needs to see.
    Pattern moved = drum;
    moved.velocities[1] = 1;
    EXPECT_FALSE(moved.same_cells(drum));
}

TEST(PatternGenerator, BassLinesStayInTheirScaleAndRepeatFromTheSeed) {
    for (int s = 0; s < kScales; ++s) {
        for (int root = 0; root < 12; ++root) {
            GeneratorSettings g;
            g.scale = static_cast<Scale>(s);
            g.root = root;
            const int* steps = nullptr;
            const int count = scale_steps(g.scale, &steps);
            const std::set<int> classes(steps, steps + count);
            for (uint32_t seed : {1u, 2u, 12345u}) {
                g.seed = seed;
                Pattern a = make(std::vector<float>(16, 0.0f)), b = a;
                generate_pattern(g, a);
                generate_pattern(g, b);
                EXPECT_TRUE(a.same_cells(b)) << scale_name(g.scale) << " seed " << seed;
                for (int i = 0; i < 16; ++i) {
                    ASSERT_TRUE(on_grid(a.cells[i]));
                    const int pc = ((nearest_note(a.cells[i]) - root) % 12 + 12) % 12;
                    ASSERT_TRUE(classes.count(pc))
                        << scale_name(g.scale) << " root " << root << " step " << i;
                }
            }
        }
    }
}

TEST(PatternGenerator, SeedsMakeDifferentLinesAndRhythmsFollowTheDensity) {
    GeneratorSettings g;
    Pattern one = make(std::vector<float>(16, 0.0f)), two = one;
    generate_pattern(g, one);
    g.seed = 2;
    generate_pattern(g, two);
    EXPECT_FALSE(one.same_cells(two));
    g.seed = 3;  // a seed known here to leave no step unused by chance
    generate_pattern(g, two);
    int different = 0;
    for (int i = 0; i < 16; ++i) different += one.cells[i] != two.cells[i];
    EXPECT_GT(different, 0);

    struct Case {
        int density, size, hits;
    };
    const Case cases[] = {{0, 8, 0}, {25, 8, 2}, {50, 16, 8}, {100, 8, 8}, {60, 5, 3}};
    for (const Case& c : cases) {
        g.density = c.density;
        Pattern p = make(std::vector<float>(c.size, 1.0f), true);
        p.cells[c.size] = 7.0f;  // past the pattern's end: kept
        generate_pattern(g, p);
        int hits = 0;
        for (int i = 0; i < c.size; ++i) {
            ASSERT_TRUE(p.cells[i] == 0.0f || p.cells[i] == 1.0f);
            hits += p.cells[i] == 1.0f;
        }
        EXPECT_EQ(hits, c.hits) << c.density << "% of " << c.size;
        EXPECT_EQ(p.cells[c.size], 7.0f);
        if (c.hits > 0) {
            EXPECT_EQ(p.cells[0], 1.0f) << "the first step leads";
        }
    }
}

// A step's accent, slide and tie go with its cell through every tool.
TEST(PatternTools, StepAttributesFollowTheirCells) {
    auto with_attrs = [](std::vector<int32_t> attrs) {
        Pattern p = make({A2, B2, C3, A3});
        p.has_attrs = true;
        for (size_t i = 0; i < attrs.size(); ++i) p.attrs[i] = attrs[i];
        return p;
    };
    const std::vector<int32_t> start = {kAccent, kSlide, 0, kTie | kAccent};
    struct Case {
        const char* name;
        bool (*tool)(Pattern&);
        std::vector<int32_t> after;
    };
    const Case cases[] = {
        {"rotate left",
         [](Pattern& p) { return rotate_pattern(p, -1); },
         {kSlide, 0, kTie | kAccent, kAccent}},
        {"rotate right",
         [](Pattern& p) { return rotate_pattern(p, 1); },
         {kTie | kAccent, kAccent, kSlide, 0}},
        {"transpose", [](Pattern& p) { return transpose_pattern(p, 5); }, start},
        {"clear", clear_pattern, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Pattern p = with_attrs(start);
        EXPECT_TRUE(c.tool(p)) << c.name;
        EXPECT_EQ(std::vector<int32_t>(p.attrs.begin(), p.attrs.begin() + 4), c.after) << c.name;
    }
    // Copied and pasted over a pattern of other attributes, three steps long.
    PatternClip clip;
    copy_pattern(with_attrs(start), clip);
    Pattern target = with_attrs({0, 0, 0, kSlide});
    target.size = 3;
    EXPECT_TRUE(paste_pattern(clip, target));
    EXPECT_EQ(std::vector<int32_t>(target.attrs.begin(), target.attrs.begin() + 4),
              (std::vector<int32_t>{kAccent, kSlide, 0, kSlide}));
    // The same cells with other attributes are another pattern (for undo).
    EXPECT_FALSE(with_attrs(start).same_cells(with_attrs({0, kSlide, 0, kTie | kAccent})));
    // Attributes alone pasted are a change.
    Pattern same_notes = with_attrs({0, 0, 0, 0});
    EXPECT_TRUE(paste_pattern(clip, same_notes));
}

// The generator's accents and slides come at their rates, from their own sequence: the
// notes of a seed are the same at every rate, and a voice without attributes gets none.
TEST(PatternGenerator, AccentsAndSlidesAtTheirRates) {
    GeneratorSettings g;
    g.seed = 7;
    Pattern plain = make(std::vector<float>(kPatternSteps, 0.0f));
    plain.has_attrs = true;
    generate_pattern(g, plain);
    for (int s = 0; s < kPatternSteps; ++s) ASSERT_EQ(plain.attrs[s], 0) << s;
    struct Case {
        int accents, slides;
    };
    for (const Case c : {Case{25, 0}, Case{50, 25}, Case{100, 100}}) {
        g.accents = c.accents;
        g.slides = c.slides;
        Pattern p = plain;
        generate_pattern(g, p);
        EXPECT_EQ(played(p, kPatternSteps), played(plain, kPatternSteps)) << "the same notes";
        int accents = 0, slides = 0;
        for (int s = 0; s < kPatternSteps; ++s) {
            accents += (p.attrs[s] & kAccent) != 0;
            slides += (p.attrs[s] & kSlide) != 0;
            ASSERT_EQ(p.attrs[s] & kTie, 0);
        }
        EXPECT_NEAR(accents, c.accents * kPatternSteps / 100.0, 0.1 * kPatternSteps);
        EXPECT_NEAR(slides, c.slides * kPatternSteps / 100.0, 0.1 * kPatternSteps);
        Pattern again = plain;
        generate_pattern(g, again);
        EXPECT_TRUE(again.same_cells(p)) << "the seed makes them again";
        Pattern osc = make(std::vector<float>(16, 0.0f));
        generate_pattern(g, osc);
        for (int s = 0; s < 16; ++s) ASSERT_EQ(osc.attrs[s], 0);
    }
}

TEST(PatternHistory, UndoRedoAcrossMixedEdits) {
    PatternHistory h;
    Pattern now = make({1, 2, 3});
    EXPECT_FALSE(h.undo(now));
    // Three edits: a key, a tool, a generated line, each recorded before it happens.
    const std::vector<std::vector<float>> states = {{1, 2, 3}, {1, 5, 3}, {5, 3, 1}, {9, 9, 9}};
    for (size_t i = 1; i < states.size(); ++i) {
        // The state is recorded before the change, so undo has something to return to.
        h.record(now);
        now = make(states[i]);
    }
    for (int i = 2; i >= 0; --i) {
        ASSERT_TRUE(h.undo(now));
        EXPECT_EQ(played(now, 3), states[i]);
    }
    EXPECT_FALSE(h.undo(now));
    ASSERT_TRUE(h.redo(now));
    // Stopping at two redos leaves 9, 9, 9 still ahead, which gives the next record something to
    // drop.
    ASSERT_TRUE(h.redo(now));
    EXPECT_EQ(played(now, 3), states[2]);
    // A new edit drops what could still be redone.
    h.record(now);
    now = make({4, 4, 4});
    EXPECT_FALSE(h.redo(now));
    ASSERT_TRUE(h.undo(now));
    EXPECT_EQ(played(now, 3), states[2]);
}

TEST(PatternHistory, KeepsTheLast64Edits) {
    PatternHistory h;
    Pattern now = make({0});
    for (int i = 1; i <= 100; ++i) {
        h.record(now);
        now = make({static_cast<float>(i)});
    }
    int undone = 0;
    while (h.undo(now)) ++undone;
    EXPECT_EQ(undone, PatternHistory::kDepth);
    // With a depth of 64, undo ends at 100 - 64 = 36; the older records have fallen out. The
    // failed undo that ends the loop must leave the pattern as it is.
    EXPECT_EQ(now.cells[0], 100.0f - PatternHistory::kDepth);
    int redone = 0;
    while (h.redo(now)) ++redone;
    EXPECT_EQ(redone, PatternHistory::kDepth);
    // The state 100 was never passed to record, so getting it back shows that undo itself saves
    // the pattern it replaces.
    EXPECT_EQ(now.cells[0], 100.0f);
}

}  // namespace
}  // namespace synth
