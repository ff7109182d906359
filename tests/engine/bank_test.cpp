// The bank operations both programs share: the pattern playing, the patterns that hold
// something, a copy of the pattern playing, and (synthterm) a slot edited while it plays
// that keeps its edit when the bar line takes another.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/instrument.h"

namespace SYNTH_NS {
namespace {

// Through the next bar line at 133 BPM.
void next_bar(INSTRUMENT& i) {
    i.recalculate_NoteDur();
    std::vector<unsigned char> bar(static_cast<size_t>(i.NoteDur.get() + 1) * 16 * 4);
    i.callback(nullptr, bar.data(), static_cast<int>(bar.size()), nullptr);
}

TEST(Bank, CopiesOfThePatternPlayingHoldIt) {
    TB808 drum;
    drum.Pattern_Size = 16;
    for (int s = 0; s < 16; ++s) drum.cell(s) = s % 4 == 0 ? 1 : 0;
    const int slots = drum.bank_size();
#if SYNTH_DESK
    EXPECT_EQ(slots, drum.Pattern_Count.get());
#else
    EXPECT_EQ(slots, synth::kTermBankSlots);
#endif
    EXPECT_EQ(drum.playing_pattern(), 0);
    EXPECT_FALSE(drum.pattern_holds(5));
    EXPECT_TRUE(drum.copy_playing_to(5));
    EXPECT_TRUE(drum.pattern_holds(5));
    EXPECT_FALSE(drum.copy_playing_to(slots)) << "outside the bank";
    EXPECT_FALSE(drum.pattern_holds(slots));
    drum.queue_pattern_to_bar(5);
    EXPECT_EQ(drum.queued_pattern(), 5);
    next_bar(drum);
    EXPECT_EQ(drum.playing_pattern(), 5);
    EXPECT_EQ(drum.queued_pattern(), -1);
    for (int s = 0; s < 16; ++s) EXPECT_EQ(drum.cell(s).get(), s % 4 == 0 ? 1 : 0) << s;
}

#if !SYNTH_DESK
TEST(Bank, ASlotEditedWhileItPlaysKeepsTheEdit) {
    TB303 bass;
    bass.Pattern_Size = 16;
    bass.queue_pattern_to_bar(7);  // a slot never written: an empty pattern
    next_bar(bass);
    ASSERT_EQ(bass.playing_pattern(), 7);
    for (int s = 0; s < synth::kPatternSteps; ++s) ASSERT_EQ(bass.cell(s).get(), 0.0f);
    bass.cell(3) = 220.0f;  // an edit of the slot playing
    bass.queue_pattern_to_bar(0);
    next_bar(bass);
    EXPECT_EQ(bass.playing_pattern(), 0);
    EXPECT_TRUE(bass.pattern_holds(7));
    const float hz = 220.0f;
    uint32_t bits;
    std::memcpy(&bits, &hz, sizeof bits);
    EXPECT_EQ(bass.slot_cell(7, 3), bits);
    bass.queue_pattern_to_bar(7);
    next_bar(bass);
    EXPECT_EQ(bass.cell(3).get(), 220.0f);
}
#endif

}  // namespace
}  // namespace SYNTH_NS
