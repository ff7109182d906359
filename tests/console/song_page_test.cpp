// The song page as a musician types on it: each row of keys, from a one-section song,
// leaves the song as written. Through synthterm's key map, so the page's keys, the keys
// that pass it and the ones it swallows are those of the program.
#include "rack/song_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/key_map.h"
#include "console/screen_fit.h"
#include "console/song_keys.h"
#include "engine/transport/play_state.h"
#include "engine/transport/song_player.h"
#include "rack/bank_keys.h"
#include "rack/song_access.h"

namespace console {
namespace {

using namespace term;

// "bars tempo p0 p1 p2 p3 p4 | ..." by instrument id, "-" for silent, "=" for the tempo
// playing; then the mode and the loop.
std::string song_text() {
    std::string out;
    for (int n = 0; n < song_sections(); ++n) {
        const SectionView s = song_section(n);
        out += (n ? " | " : "") + std::to_string(s.bars) + " " +
               (s.tempo ? std::to_string(s.tempo) : std::string("="));
        for (int p : s.pattern)
            out += " " + (p == kSilent ? std::string("-") : std::to_string(p + 1));
    }
    const LoopView loop = song_loop();
    out += song_mode() ? " song" : " pattern";
    if (loop.on)
        out += " loop " + std::to_string(loop.first + 1) + "-" + std::to_string(loop.last + 1);
    return out;
}

class SongPageKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        BPM = 133;
        rack_.list = {&d2_, &d1_, &t2_, &t1_, &o_};
        const int ids[] = {3, 2, 1, 0, 4};  // as synthterm numbers them
        for (int n = 0; n < 5; ++n) rack_.list[static_cast<size_t>(n)]->id = ids[n];
        song_edits().replace(synth::Arrangement{});
    }
    void TearDown() override {
        if (song_page_open()) type("\\");
        while (song_page().cursor().section > 0 || song_page().cursor().column > 0) {
            type("\\kh\\");  // back to the first cell for the next test
        }
        song_edits().replace(synth::Arrangement{});
    }
    void type(const std::string& keys) {
        for (char c : keys) apply_key(rack_, *rack_.list[0], Key{Key::Plain, c});
    }

    TB808 d2_{}, d1_{};
    TB303 t2_{}, t1_{};
    OSC o_{};
    Rack rack_;
};

TEST_F(SongPageKeys, EachRowOfKeysWritesTheSong) {
    const struct {
        const char* keys;
        const char* song;
    } rows[] = {
        {"", "1 = 1 1 1 1 1 pattern"},  // a new rack: one bar, every pattern 1
        {"++", "3 = 1 1 1 1 1 pattern"},
        {"--", "1 = 1 1 1 1 1 pattern"},    // a section keeps one bar
        {"l+", "1 133 1 1 1 1 1 pattern"},  // the tempo starts from the one playing
        {"l++0", "1 = 1 1 1 1 1 pattern"},
        {"ll+", "1 = 1 1 1 2 1 pattern"},  // the first column is the list's first: id 3
        {"lll++", "1 = 1 1 3 1 1 pattern"},
        {"lll++-", "1 = 1 1 2 1 1 pattern"},
        {"lll-", "1 = 1 1 - 1 1 pattern"},  // below the first pattern: silent
        {"lll0", "1 = 1 1 - 1 1 pattern"},
        {"i", "1 = 1 1 1 1 1 | 4 = - - - - - pattern"},
        {"ll+c", "1 = 1 1 1 2 1 | 1 = 1 1 1 2 1 pattern"},
        {"+i++K", "6 = - - - - - | 2 = 1 1 1 1 1 pattern"},  // inserted after, moved up
        {"+ikJ", "4 = - - - - - | 2 = 1 1 1 1 1 pattern"},
        {"d", "1 = 1 1 1 1 1 pattern"},  // the last section stays
        {"+ijd", "2 = 1 1 1 1 1 pattern"},
        {"++B", "2 = 1 1 1 1 1 pattern"},
        {"++BBN", "2 = 1 1 1 1 1 pattern"},
        {"s", "1 = 1 1 1 1 1 song"},
        {"[", "1 = 1 1 1 1 1 pattern loop 1-1"},
        {"iik[j]", "1 = 1 1 1 1 1 | 4 = - - - - - | 4 = - - - - - pattern loop 2-3"},
        {"ij]k[", "1 = 1 1 1 1 1 | 4 = - - - - - pattern loop 1-2"},
        {"[L", "1 = 1 1 1 1 1 pattern"},
        {"azer90", "1 = 1 1 1 1 1 pattern"},  // the instruments' keys do nothing on the page
    };
    for (const auto& row : rows) {
        SetUp();
        type(std::string("\\") + row.keys);
        EXPECT_EQ(song_text(), row.song) << "keys: " << row.keys;
        TearDown();
    }
}

TEST_F(SongPageKeys, PlayFromASectionMarksItWhereThePlayStarts) {
    type("\\iig");
    EXPECT_EQ(song_edits().song().play_from, 2);
}

// A long song on a small terminal: the sections around the cursor, the page within the
// rows it leaves for the tempo line and the lines under it.
TEST_F(SongPageKeys, ALongSongShowsTheSectionsAroundTheCursorInTheRowsThereAre) {
    type("\\");
    for (int n = 0; n < 30; ++n) type("i");
    type("kkkk");  // section 27 of 31
    const std::string page = printed([&] { print_song_page(rack_, d2_, 24, stdout); });
    EXPECT_LE(std::count(page.begin(), page.end(), '\n'), 24 - 5) << page;
    EXPECT_NE(page.find("-->     27"), std::string::npos) << page;
    EXPECT_NE(page.find("SONG section 1/31"), std::string::npos) << page;
}

TEST_F(SongPageKeys, ThePageClosesAndTheRackKeysComeBack) {
    type("\\0");
    EXPECT_EQ(d2_.Power.get(), 0) << "0 powered the instrument behind the page";
    type("\\0");
    EXPECT_EQ(d2_.Power.get(), 1);
    type("\\'");  // the bank keys act with the page open
    EXPECT_EQ(d2_.queued_pattern(), 1);
    type("x");  // quit still quits
    EXPECT_FALSE(rack_.running);
}

}  // namespace
}  // namespace console

namespace console {
namespace {

using namespace term;

// The bank keys on the rack's screen, on the selected drum: what waits for the bar line
// and what the bank line shows.
TEST(BankKeys, EachRowOfKeysQueuesToTheBarAndTheLineShowsIt) {
    const struct {
        const char* keys;
        int waiting;       // the pattern waiting for the bar line, -1 none
        int power;         // the power waiting, -1 none
        const char* line;  // the bank line's end
    } rows[] = {
        {"", -1, -1, "[1] ."},      {"'", 1, -1, "[1]<.>"},
        {"''", 2, -1, "[1] . <.>"}, {"'\"", 0, -1, "[1] ."},  // back to the one playing
        {"\"", 15, -1, "[1] . "},                             // round the bank: the last slot
        {"&", -1, -1, "[1] 2  ."},  {"%", -1, 1, "[1] .   ON AT THE BAR"},
        {"%%", -1, 0, "[1] ."},  // asked again: nothing flips
    };
    for (const auto& row : rows) {
        TB808 drum;
        drum.id = 3;
        drum.Hits[0] = 1.0f;
        Rack rack;
        rack.list = {&drum};
        for (const char* k = row.keys; *k != '\0'; ++k) apply_key(rack, drum, Key{Key::Plain, *k});
        EXPECT_EQ(drum.queued_pattern(), row.waiting) << row.keys;
        EXPECT_EQ(drum.queued_power(), row.power) << row.keys;
        const std::string line = bank_line(drum);
        EXPECT_NE(line.find(row.line), std::string::npos) << row.keys << ": " << line;
        EXPECT_EQ(drum.Power.get(), 0) << "the power waits for the bar line";
    }
}

}  // namespace
}  // namespace console
