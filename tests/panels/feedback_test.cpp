// What the window says about what a key or a click did: the message on the panel it
// concerns, shown, fading and gone on time; the pattern keys' messages (copy, nothing to
// undo, a paste refused and why); the name box's confirmations, extensions, the y key
// of its replace question and a click that loads a rack; F10's file name.
#include <cstdint>
#include <string>

#include "../toolkit/temp_dir.h"
#include "engine/compose/pattern_edits.h"
#include "gui/panels/name_box.h"
#include "gui/panels/osc_gui.h"
#include "gui/panels/panel_list.h"
#include "gui/panels/pattern_feedback.h"
#include "gui/panels/take_out.h"
#include "gui/panels/tb303_gui.h"
#include "gui/panels/tb808_gui.h"
#include "gui/panels/window_message.h"
#include "panel_fixture.h"
#include "rack/pattern_keys.h"

namespace {

uint32_t now_ms = 100000;

class Feedback : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        enter_source_tree();
        drums = new TB808_GUI("303_1", 0, 0, 0);
        bass = new TB303_GUI("808_1", 0, 125, 1);
        osc = new OSC_GUI("OSC_1", 0, 250, 4);
    }
    static void TearDownTestSuite() {
        delete drums;
        delete bass;
        delete osc;
    }
    void SetUp() override {
        set_message_clock([] { return now_ms; });
        panels = {osc, bass, drums};
        now_ms += 10000;  // any message of an earlier test has gone
        while (take_message_change() != nullptr) {
        }
    }
    void TearDown() override {
        name_box().close();
        panels.clear();
        desk::pattern_edits().clip = {};
    }
    static void type(const std::string& text) {
        for (char c : text) name_box().handle_key(c, static_cast<unsigned char>(c));
    }
    static void enter() { name_box().handle_key(SDLK_RETURN, '\r'); }
    static TB808_GUI* drums;
    static TB303_GUI* bass;
    static OSC_GUI* osc;
};
TB808_GUI* Feedback::drums = nullptr;
TB303_GUI* Feedback::bass = nullptr;
OSC_GUI* Feedback::osc = nullptr;

TEST_F(Feedback, AMessageIsShownThenFadesThenGoesAndItsPanelIsDrawnAtEachChange) {
    show_message(bass, "Saved kit.sta");
    EXPECT_EQ(take_message_change(), bass);
    EXPECT_EQ(take_message_change(), nullptr);
    EXPECT_EQ(message_stage(*bass), MessageStage::Shown);
    EXPECT_EQ(message_stage(*drums), MessageStage::None);
    RecordingCanvas canvas;
    bass->refresh();
    const Drawn* text = canvas.find("Saved kit.sta");
    ASSERT_NE(text, nullptr);
    EXPECT_GT(text->y, WINDOW_ROWS - bass->y - 20);  // in the panel's title bar
    now_ms += kMessageMs;
    EXPECT_EQ(take_message_change(), bass);
    EXPECT_EQ(message_stage(*bass), MessageStage::Fading);
    now_ms += kFadingMs;
    EXPECT_EQ(take_message_change(), bass);
    EXPECT_EQ(message_stage(*bass), MessageStage::None);
    EXPECT_EQ(take_message_change(), nullptr);
    // A message on another panel takes it from the first, which is drawn again too.
    show_message(bass, "one");
    take_message_change();
    show_message(drums, "two");
    EXPECT_EQ(take_message_change(), bass);
    EXPECT_EQ(take_message_change(), drums);
}

TEST_F(Feedback, PatternKeysSayWhatTheyDidWhenNothingShowsIt) {
    struct Step {
        INSTRUMENT_GUI* panel;
        int ch;
        const char* said;
    };
    const Step steps[] = {
        {drums, 'B', "Nothing to undo"},
        {drums, 'N', "Nothing to redo"},
        {drums, 'V', "Nothing to paste: copy a pattern first (C)"},
        {drums, 'C', "Pattern copied (V pastes it)"},
        {bass, 'V', "Not pasted: the copied pattern holds hits, this one notes"},
        {drums, 'V', "Pattern pasted"},
        {bass, 'C', "Pattern copied (V pastes it)"},
        {osc, 'V', "Pattern pasted"},
        {drums, 'V', "Not pasted: the copied pattern holds notes, this one hits"},
        {drums, '>', ""},  // a rotation shows on the step keys
    };
    for (INSTRUMENT_GUI* p :
         {static_cast<INSTRUMENT_GUI*>(drums), static_cast<INSTRUMENT_GUI*>(bass),
          static_cast<INSTRUMENT_GUI*>(osc)})
        desk::pattern_edits().history(*p) = {};  // what other tests left
    desk::pattern_edits().clip = {};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(1, static_cast<char>(s.ch)) + " on " + s.panel->kind_name);
        EXPECT_EQ(pattern_key_feedback(*s.panel, s.ch), s.said);
        desk::apply_pattern_key(*s.panel, s.ch);
    }
}

TEST_F(Feedback, NameBoxConfirmsAddsTheExtensionTakesYAndLoadsAClickedRack) {
    TempDir dir;
    bass->Volume = 0.3f;
    name_box().open(*bass, DiskAction::Save);
    type("kit");
    enter();
    EXPECT_FALSE(name_box().is_open()) << name_box().message();
    EXPECT_EQ(message_stage(*bass), MessageStage::Shown);
    EXPECT_EQ(message_text(), "Saved kit.sta");
    name_box().open(*bass, DiskAction::Load);
    EXPECT_EQ(name_box().shown_files(), std::vector<std::string>{"kit.sta"});

    bass->Volume = 0.6f;
    name_box().open(*bass, DiskAction::Save);
    type("kit");
    enter();
    EXPECT_EQ(name_box().message(), "kit.sta exists. y or Enter: replace it  Esc: back");
    type("y");
    EXPECT_FALSE(name_box().is_open()) << "y answers the question";
    name_box().open(*bass, DiskAction::Save);
    type("y");  // no question asked: y is typed
    EXPECT_EQ(name_box().name(), "y");
    name_box().close();

    name_box().open(*bass, DiskAction::RackSave);
    type("song");
    enter();
    EXPECT_EQ(message_text(), "Rack saved in song.rack");
    bass->Volume = 0.1f;
    name_box().open(*bass, DiskAction::RackLoad);
    ASSERT_EQ(name_box().shown_files(), std::vector<std::string>{"song.rack"});
    RecordingCanvas canvas;
    name_box().draw();
    const Drawn* entry = canvas.find("song.rack");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(name_box().handle_click(int(entry->x) + 10, WINDOW_ROWS - int(entry->y) - 4));
    EXPECT_FALSE(name_box().is_open()) << name_box().message();
    EXPECT_FLOAT_EQ(bass->Volume, 0.6f);
    EXPECT_EQ(message_text(), "Rack loaded from song.rack");
    EXPECT_TRUE(name_box().take_rack_changed());
}

TEST_F(Feedback, F10SaysItsFileOnTheOscPanel) {
    TempDir dir;
    midi_key();
    EXPECT_EQ(message_stage(*osc), MessageStage::Shown);
    EXPECT_EQ(message_text().rfind("MIDI file rack-", 0), 0u) << message_text();
}

}  // namespace
