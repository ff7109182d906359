#include "rack/midi/held_notes.h"

#include <gtest/gtest.h>

namespace midi {
namespace {

TEST(HeldNotes, LastHeldNoteWinsAndReleaseFallsBack) {
    HeldNotes h;
    EXPECT_EQ(h.current(), -1);
    h.press(60);
    h.press(64);
    h.press(67);
    EXPECT_EQ(h.current(), 67);
    h.release(64);  // not the current one: nothing audible changes
    EXPECT_EQ(h.current(), 67);
    h.release(67);
    EXPECT_EQ(h.current(), 60);
    h.press(60);  // pressed again: still one entry
    h.release(60);
    EXPECT_EQ(h.current(), -1);
    h.release(99);  // never held
    EXPECT_EQ(h.current(), -1);
}

TEST(HeldNotes, RepressMovesToTopAndOverflowForgetsTheOldest) {
    HeldNotes h;
    h.press(40);
    h.press(41);
    h.press(40);
    h.release(40);
    EXPECT_EQ(h.current(), 41);
    h.clear();
    // One press more than fits, so 50 drops out; releasing from the top down must then uncover 51
    // last.
    for (int n = 0; n < HeldNotes::kCapacity + 1; ++n) h.press(50 + n);
    for (int n = HeldNotes::kCapacity; n >= 1; --n) {
        EXPECT_EQ(h.current(), 50 + n);
        h.release(50 + n);
    }
    EXPECT_EQ(h.current(), -1) << "note 50 was forgotten";
    h.press(128);
    h.press(-3);
    EXPECT_EQ(h.current(), -1) << "not notes";
}

TEST(HeldNotes, TransposeFactorIsTwoToTheSemitonesOverTwelve) {
    struct Case {
        int note;
        float factor;
    };
    for (const Case c :
         {Case{60, 1.0f}, Case{72, 2.0f}, Case{48, 0.5f}, Case{67, 1.4983071f}, Case{-1, 1.0f}})
        EXPECT_FLOAT_EQ(transpose_factor(c.note), c.factor) << c.note;
}

}  // namespace
}  // namespace midi
