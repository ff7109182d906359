// The song page as a musician types on it: each row of keys, from a one-section song,
// leaves the song as written. Through synthterm's key map, so the page's keys, the keys
// that pass it and the ones it swallows are those of the program.
#include "rack/song_page.h"

#include <gtest/gtest.h>

#include <string>

#include "console/key_map.h"
#include "console/song_keys.h"
#include "engine/transport/play_state.h"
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
        while (song_undo()) {
        }
        set_song_mode(true);
        set_song_loop(LoopView{});
    }
    void TearDown() override {
        if (song_page_open()) type("#");
        while (song_page().cursor().section > 0 || song_page().cursor().column > 0) {
            type("#kh#");  // back to the first cell for the next test
        }
        while (song_undo()) {
        }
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
        {"", "4 = - - - - - song"},
        {"++", "6 = - - - - - song"},
        {"----", "1 = - - - - - song"},  // a section keeps one bar
        {"l+", "4 133 - - - - - song"},  // the tempo starts from the one playing
        {"l++0", "4 = - - - - - song"},
        {"ll+", "4 = - - - 1 - song"},  // the first column is the list's first: id 3
        {"lll++", "4 = - - 2 - - song"},
        {"lll++-", "4 = - - 1 - - song"},
        {"lll+-", "4 = - - - - - song"},
        {"lll+0", "4 = - - - - - song"},
        {"i", "4 = - - - - - | 4 = - - - - - song"},
        {"ll+c", "4 = - - - 1 - | 4 = - - - 1 - song"},
        {"+i++K", "6 = - - - - - | 5 = - - - - - song"},  // inserted after, moved up
        {"+ikJ", "4 = - - - - - | 5 = - - - - - song"},
        {"d", "4 = - - - - - song"},  // the last section stays
        {"+ijd", "5 = - - - - - song"},
        {"++B", "5 = - - - - - song"},
        {"++BBN", "5 = - - - - - song"},
        {"s", "4 = - - - - - pattern"},
        {"[", "4 = - - - - - song loop 1-1"},
        {"iik[j]", "4 = - - - - - | 4 = - - - - - | 4 = - - - - - song loop 2-3"},
        {"ij]k[", "4 = - - - - - | 4 = - - - - - song loop 1-2"},
        {"[L", "4 = - - - - - song"},
        {"azer90", "4 = - - - - - song"},  // the instruments' keys do nothing on the page
    };
    for (const auto& row : rows) {
        SetUp();
        type(std::string("#") + row.keys);
        EXPECT_EQ(song_text(), row.song) << "keys: " << row.keys;
        TearDown();
    }
}

TEST_F(SongPageKeys, ThePageClosesAndTheRackKeysComeBack) {
    type("#0");
    EXPECT_EQ(d2_.Power.get(), 0) << "0 powered the instrument behind the page";
    type("#0");
    EXPECT_EQ(d2_.Power.get(), 1);
    type("#x");  // quit still quits
    EXPECT_FALSE(rack_.running);
}

}  // namespace
}  // namespace console
