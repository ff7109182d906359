// The song strip: # opens it over the lowest panel and it draws the song there (and
// nowhere else); while open it takes the song page's characters but lets play, the master
// level and the function keys through; Escape and # close it, and the main loop hears of
// each change once.
#include "gui/panels/song_strip.h"

#include <string>

#include "engine/transport/song_player.h"
#include "gui/panels/panel_list.h"
#include "gui/panels/tb303_gui.h"
#include "gui/panels/tb808_gui.h"
#include "panel_fixture.h"
#include "rack/song_access.h"
#include "rack/song_page.h"

namespace {

class SongStrip : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        enter_source_tree();
        drums = new TB808_GUI("808_1", 0, 500, 0);
        bass = new TB303_GUI("303_1", 0, 125, 1);
    }
    static void TearDownTestSuite() {
        delete drums;
        delete bass;
    }
    void SetUp() override {
        panels = {bass, drums};
        desk::song_page().reset();
        desk::song_edits().replace(synth::Arrangement{});
    }
    void TearDown() override {
        if (song_strip_open()) song_strip_key('\\', nullptr, &said);
        desk::song_edits().replace(synth::Arrangement{});
        panels.clear();
    }
    bool texts_have(const RecordingCanvas& c, const std::string& text) {
        for (const Drawn& d : c.drawn)
            if (d.what.find(text) != std::string::npos) return true;
        return false;
    }
    static TB808_GUI* drums;
    static TB303_GUI* bass;
    std::string said;
};
TB808_GUI* SongStrip::drums = nullptr;
TB303_GUI* SongStrip::bass = nullptr;

TEST_F(SongStrip, OpensOverTheLowestPanelAndDrawsTheSongThereOnly) {
    song_strip_changed();
    EXPECT_TRUE(song_strip_key('\\', bass, &said));
    EXPECT_TRUE(song_strip_changed());
    EXPECT_FALSE(song_strip_changed()) << "a change is told once";
    EXPECT_EQ(song_strip_host(), drums);
    {
        RecordingCanvas host;
        draw_song_strip(*drums);
        EXPECT_TRUE(texts_have(host, "SONG section 1/1"));
        EXPECT_TRUE(texts_have(host, "BANK TB303-" + std::to_string(bass->id.get())))
            << "the bank of the panel under the pointer";
    }
    RecordingCanvas other;
    draw_song_strip(*bass);
    EXPECT_TRUE(other.drawn.empty());
}

TEST_F(SongStrip, TakesThePageKeysLetsTheRackKeysThroughAndCloses) {
    song_strip_key('\\', nullptr, &said);
    for (int ch : {'+', 'i', 'j', 'l', 'B', 'a'})
        EXPECT_TRUE(song_strip_key(ch, nullptr, &said)) << ch;
    EXPECT_EQ(desk::song_sections(), 1) << "the insert was undone";
    EXPECT_EQ(desk::song_section(0).bars, 2);
    for (int ch : {int{'p'}, int{'{'}, int{'}'}, int{'='}, int{'\''}, int{'%'}, 0})
        EXPECT_FALSE(song_strip_key(ch, nullptr, &said)) << ch;
    EXPECT_TRUE(song_strip_key(27, nullptr, &said));
    EXPECT_FALSE(song_strip_open());
    EXPECT_FALSE(song_strip_key('+', nullptr, &said)) << "closed, + is the rack's again";
    EXPECT_FALSE(song_strip_key(27, nullptr, &said)) << "closed, Escape quits as before";
}

}  // namespace
