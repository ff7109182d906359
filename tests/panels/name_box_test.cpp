// The LOAD/SAVE name box: key handling, saving and loading through it (with the panel
// showing the loaded values afterwards), the errors it shows, and a click on a listed
// file landing where the file is drawn.
#include "gui/panels/name_box.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "../toolkit/temp_dir.h"
#include "engine/tables/fields.h"
#include "gui/panels/osc_gui.h"
#include "gui/panels/panel_list.h"
#include "gui/panels/tb303_gui.h"
#include "gui/panels/tb808_gui.h"
#include "panel_fixture.h"
#include "storage/rack_file.h"
#include "storage/recovery.h"

namespace {

class NameBoxTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        enter_source_tree();
        bass = new TB303_GUI("808_1", 0, 125, 1);
    }
    static void TearDownTestSuite() { delete bass; }
    void TearDown() override { name_box().close(); }

    static void type(const std::string& text) {
        for (char c : text) name_box().handle_key(c, static_cast<unsigned char>(c));
    }
    static void enter() { name_box().handle_key(SDLK_RETURN, '\r'); }
    static long file_size(const char* path) {
        struct stat st {};
        return stat(path, &st) == 0 ? static_cast<long>(st.st_size) : -1;
    }
    static TB303_GUI* bass;
};
TB303_GUI* NameBoxTest::bass = nullptr;

TEST_F(NameBoxTest, KeysEditTheName) {
    const struct {
        const char* what;
        std::vector<std::pair<int, unsigned>> keys;
        const char* name;
    } cases[] = {
        {"typed characters", {{'a', 'A'}, {'.', '.'}, {'-', '_'}}, "A._"},
        {"key symbol without a character", {{'b', 0}, {'7', 0}}, "b7"},
        {"backspace", {{'a', 'a'}, {'b', 'b'}, {SDLK_BACKSPACE, 8}}, "a"},
        {"backspace on nothing", {{SDLK_BACKSPACE, 8}}, ""},
        {"blank and non-characters ignored",
         {{' ', ' '}, {SDLK_F2, 0}, {SDLK_LEFT, 0}, {'x', 'x'}},
         "x"},
        {"non-ASCII character ignored", {{0, 0xe9}, {'y', 'y'}}, "y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        name_box().open(*bass, DiskAction::Save);
        for (auto [key, typed] : c.keys) name_box().handle_key(key, typed);
        EXPECT_EQ(name_box().name(), c.name);
        EXPECT_TRUE(name_box().is_open());
    }
    name_box().open(*bass, DiskAction::Save);
    type(std::string(100, 'n'));
    EXPECT_EQ(name_box().name().size(), 79u);
    name_box().handle_key(SDLK_ESCAPE, 27);
    EXPECT_FALSE(name_box().is_open());
}

// One box at a time: the disk buttons of another panel wait until it is closed.
TEST_F(NameBoxTest, OtherPanelsDiskButtonsWaitForTheOpenBox) {
    TB303_GUI other("808_2", 0, 375, 3);
    click(*bass, widget(*bass, "BUTTON_DISK_SAVE"));
    click(other, widget(other, "BUTTON_DISK_LOAD"));
    EXPECT_EQ(name_box().owner(), static_cast<INSTRUMENT_GUI*>(bass));
    name_box().close();
    click(other, widget(other, "BUTTON_DISK_LOAD"));
    EXPECT_EQ(name_box().owner(), static_cast<INSTRUMENT_GUI*>(&other));
}

TEST_F(NameBoxTest, SavedStateLoadsBackAndThePanelShowsIt) {
    TempDir dir;
    bass->Volume = 0.3f;
    bass->Filter = 1;
    bass->OSC_TYPE = 2;
    name_box().open(*bass, DiskAction::Save);
    type("song.sta");
    enter();
    EXPECT_FALSE(name_box().is_open()) << name_box().message();
    EXPECT_EQ(file_size("song.sta"), desk::tb303_fields().record_size);

    bass->Volume = 0.8f;
    click(*bass, widget(*bass, "BUTTON_TOGGLE_FILTER"));  // off, and its picture too
    click(*bass, widget(*bass, "BUTTON_TOGGLE_OSC_TYPE"));
    drag(*bass, widget(*bass, "SLD_1_BASE"), SLD_DOWN, 2);
    ASSERT_STREQ(widget(*bass, "BUTTON_TOGGLE_FILTER")->name, "CHK_2_OFF");

    name_box().open(*bass, DiskAction::Load);
    type("song.sta");
    enter();
    EXPECT_FALSE(name_box().is_open()) << name_box().message();
    EXPECT_EQ(bass->Filter, 1);
    EXPECT_FLOAT_EQ(bass->Volume, 0.3f);
    EXPECT_STREQ(widget(*bass, "BUTTON_TOGGLE_FILTER")->name, "CHK_2_ON");
    EXPECT_EQ(widget(*bass, "SLD_1_BASE")->angle, trunc_to_int(0.3f * 360.0f - 45.0f));
    EXPECT_STREQ(widget(*bass, "DISP_WAVE")->name, "DISP_SAW");
}

TEST_F(NameBoxTest, ErrorsStayInTheOpenBoxAndChangeNothing) {
    TempDir dir;
    TempDir::write("short.sta", "not a record");
    mkdir("folder.sta", 0755);
    const struct {
        DiskAction action;
        const char* name;
        const char* message;
    } cases[] = {
        {DiskAction::Load, "missing.sta", "Cannot open missing.sta: No such file or directory"},
        {DiskAction::Load, "short.sta", "short.sta is not a TB303 state record"},
        {DiskAction::Load, "folder.sta", "Cannot open folder.sta: not a regular file"},
        {DiskAction::Save, "nowhere/x.sta",
         "Cannot write nowhere/x.sta: the directory does not exist"},
        {DiskAction::Load, "", "Type a file name first"},
    };
    bass->Volume = 0.25f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        name_box().open(*bass, c.action);
        type(c.name);
        enter();
        EXPECT_TRUE(name_box().is_open());
        EXPECT_EQ(name_box().message(), c.message);
        type("x");  // the next key clears the error
        EXPECT_EQ(name_box().message(), "");
    }
    EXPECT_FLOAT_EQ(bass->Volume, 0.25f);
}

// The list shows the state files that begin with the typed text; a click on one, where
// it is drawn, loads it.
TEST_F(NameBoxTest, ClickOnADrawnFileLoadsIt) {
    TempDir dir;
    TempDir::write("c.sta", "");
    TempDir::write("notes.txt", "");
    bass->Filter_Level = 7.0f;
    name_box().open(*bass, DiskAction::Save);
    type("b2.sta");
    enter();
    name_box().open(*bass, DiskAction::Save);
    type("b1.sta");
    enter();
    bass->Filter_Level = 1.0f;

    name_box().open(*bass, DiskAction::Load);
    EXPECT_EQ(name_box().shown_files(), (std::vector<std::string>{"b1.sta", "b2.sta", "c.sta"}));
    type("b");
    EXPECT_EQ(name_box().shown_files(), (std::vector<std::string>{"b1.sta", "b2.sta"}));
    RecordingCanvas canvas;
    name_box().draw();
    const Drawn* entry = canvas.find("b2.sta");
    ASSERT_NE(entry, nullptr);
    const int x = int(entry->x) + 10, y = WINDOW_ROWS - int(entry->y) - 4;  // inside its text
    EXPECT_FALSE(name_box().handle_click(x, 10));  // above the box: not the box's
    EXPECT_TRUE(name_box().handle_click(x, y));
    EXPECT_FALSE(name_box().is_open()) << name_box().message();
    EXPECT_EQ(bass->Filter_Level, 7.0f);
}

// A request for pattern 0 pending at a save is saved as none: a record's Next_Pattern is a
// pattern number, or 0 for none.
TEST_F(NameBoxTest, PendingFirstPatternIsSavedAsNone) {
    TempDir dir;
    bass->set_Next_Pattern(0);
    name_box().open(*bass, DiskAction::Save);
    type("queued.sta");
    enter();
    bass->Next_Pattern = 0;
    FILE* f = std::fopen("queued.sta", "rb");
    ASSERT_NE(f, nullptr);
    std::vector<unsigned char> record(static_cast<size_t>(desk::tb303_fields().record_size));
    ASSERT_EQ(std::fread(record.data(), 1, record.size(), f), record.size());
    std::fclose(f);
    const int at = desk::tb303_fields().find("Next_Pattern")->offset;
    EXPECT_EQ(record[at] | record[at + 1] | record[at + 2] | record[at + 3], 0);
}

// show_values on every panel kind: what a load leaves is what the pictures show.
TEST_F(NameBoxTest, EveryPanelKindShowsItsValues) {
    TB808_GUI drums("303_1", 0, 0, 0);
    OSC_GUI osc("OSC_1", 0, 250, 4);
    drums.Pattern = 3;
    drums.Patterns[3][2] = 1;
    drums.Patterns[3][5] = 0;
    drums.DRUM_FACTOR_1 = 2500;
    drums.Power = 0;
    drums.show_values();
    EXPECT_STREQ(widget(drums, "BUTTON_TOGGLE_SEQ_2")->name, "CHK_1_ON");
    EXPECT_STREQ(widget(drums, "BUTTON_TOGGLE_SEQ_5")->name, "CHK_1_OFF");
    EXPECT_EQ(widget(drums, "SLD_PARAM1")->angle, 25);
    EXPECT_STREQ(widget(drums, "BUTTON_TOGGLE_POWER")->name, "CHK_2_OFF");
    EXPECT_STREQ(widget(drums, "BUTTON_PATTERN_4")->name, "BUTTON_PATTERN_ON");

    osc.OSC3_Toggle = 1;
    osc.Notes[6] = 321.5f;
    osc.OSC2_OFFSET = 0.5f;
    osc.show_values();
    EXPECT_STREQ(widget(osc, "BUTTON_TOGGLE_OSC3")->name, "CHK_2_ON");
    EXPECT_EQ(widget(osc, "SLD_6_NOTE")->angle, 321);
    EXPECT_EQ(widget(osc, "SLD_OSC2_OFFSET")->angle, 100);
}

}  // namespace

// The rack's box: a click on the title switches between the panel's state and the whole
// rack, each listing its own files.
TEST_F(NameBoxTest, TitleSwitchesBetweenStateAndRack) {
    TempDir dir;
    TempDir::write("a.sta", "");
    TempDir::write("b.rack", "");
    name_box().open(*bass, DiskAction::Save);
    EXPECT_EQ(name_box().shown_files(), std::vector<std::string>{"a.sta"});
    const int title_x = static_cast<int>(bass->x) + 20, title_y = static_cast<int>(bass->y) + 8;
    EXPECT_TRUE(name_box().handle_click(title_x, title_y));
    EXPECT_EQ(name_box().action(), DiskAction::RackSave);
    EXPECT_EQ(name_box().shown_files(), std::vector<std::string>{"b.rack"});
    EXPECT_TRUE(name_box().handle_click(title_x, title_y));
    EXPECT_EQ(name_box().action(), DiskAction::Save);
}

// A replace question holds for the name and the kind it was asked about: once the title
// switches from state to rack, Enter asks again before replacing the rack file.
TEST_F(NameBoxTest, SwitchingTheKindAsksAgainBeforeReplacing) {
    TempDir dir;
    panels.push_back(bass);
    name_box().open(*bass, DiskAction::RackSave);
    type("mix.rack");
    enter();
    ASSERT_FALSE(name_box().is_open()) << name_box().message();
    name_box().open(*bass, DiskAction::Save);
    type("mix.rack");
    enter();
    ASSERT_TRUE(name_box().is_open());
    EXPECT_EQ(name_box().message(), "mix.rack exists. y or Enter: replace it  Esc: back");
    EXPECT_TRUE(
        name_box().handle_click(static_cast<int>(bass->x) + 20, static_cast<int>(bass->y) + 8));
    ASSERT_EQ(name_box().action(), DiskAction::RackSave);
    enter();
    EXPECT_TRUE(name_box().is_open()) << "the rack file was replaced without a question";
    EXPECT_EQ(name_box().message(), "mix.rack exists. y or Enter: replace it  Esc: back");
    panels.clear();
}

// A rack load over unsaved changes asks first: they are on disk in the recovery rack
// before the question, and only a second Enter loads over them.
TEST_F(NameBoxTest, LoadOverUnsavedChangesAsksAndKeepsThem) {
    TempDir dir;
    panels.push_back(bass);
    bass->Volume = 0.5f;
    ASSERT_EQ(desk::save_rack("song.rack", panel_instruments()), "");
    {
        desk::RackKeeper keeper(panel_instruments(), dir.path() + "/state");
        name_box().set_rack_keeper(&keeper);
        bass->Volume = 0.875f;
        name_box().open(*bass, DiskAction::RackLoad);
        type("song.rack");
        enter();
        EXPECT_TRUE(name_box().is_open());
        EXPECT_EQ(name_box().message(), "Unsaved changes! Enter: load over them  Esc: back");
        EXPECT_FLOAT_EQ(bass->Volume, 0.875f);
        EXPECT_EQ(access(keeper.path().c_str(), F_OK), 0) << "the unsaved changes are not on disk";
        enter();
        EXPECT_FALSE(name_box().is_open()) << name_box().message();
        EXPECT_FLOAT_EQ(bass->Volume, 0.5f);
        EXPECT_TRUE(name_box().take_rack_changed());
        name_box().set_rack_keeper(nullptr);
    }
    panels.clear();
}

// The question about a kept rack: any key but r moves it aside and changes nothing; r
// restores it into every panel.
TEST_F(NameBoxTest, KeptRackIsRestoredOnROnly) {
    TempDir dir;
    panels.push_back(bass);
    const std::string state = dir.path() + "/state";
    bass->Volume = 0.5f;
    {
        desk::RackKeeper earlier(panel_instruments(), state);
        bass->Volume = 0.875f;
        ASSERT_NE(earlier.finish(), "");
    }
    for (const char key : {'x', 'r'}) {
        SCOPED_TRACE(key);
        bass->Volume = 0.5f;
        if (key == 'r') {  // the file the first answer put aside, kept again
            for (const auto& e : std::filesystem::directory_iterator(state))
                if (e.path().filename().string().rfind("synthdesk-declined-", 0) == 0)
                    std::filesystem::rename(e.path(), state + "/synthdesk.rack");
        }
        desk::RackKeeper keeper(panel_instruments(), state);
        ASSERT_TRUE(keeper.kept());
        name_box().set_rack_keeper(&keeper);
        name_box().open(*bass, DiskAction::Restore);
        name_box().handle_key(key, static_cast<unsigned>(key));
        EXPECT_FALSE(name_box().is_open());
        EXPECT_FLOAT_EQ(bass->Volume, key == 'r' ? 0.875f : 0.5f);
        EXPECT_EQ(name_box().take_rack_changed(), key == 'r');
        name_box().set_rack_keeper(nullptr);
    }
    panels.clear();
    bass->Volume = 0.5f;
}

namespace {

// SAVE over a record asks first (a second Enter replaces it, an edit asks again); a file
// that is not a state or rack record is named and never replaced.
TEST_F(NameBoxTest, SaveAsksBeforeReplacingAndNeverReplacesAForeignFile) {
    TempDir dir;
    bass->Volume = 0.3f;
    name_box().open(*bass, DiskAction::Save);
    type("kit.sta");
    enter();
    ASSERT_FALSE(name_box().is_open()) << name_box().message();
    bass->Volume = 0.6f;
    name_box().open(*bass, DiskAction::Save);
    type("kit.sta");
    enter();
    EXPECT_TRUE(name_box().is_open());
    EXPECT_EQ(name_box().message(), "kit.sta exists. y or Enter: replace it  Esc: back");
    type("x");
    name_box().handle_key(SDLK_BACKSPACE, 8);
    enter();
    EXPECT_TRUE(name_box().is_open()) << "an edited name is asked about again";
    enter();
    EXPECT_FALSE(name_box().is_open()) << name_box().message();
    bass->Volume = 0.0f;
    name_box().open(*bass, DiskAction::Load);
    type("kit.sta");
    enter();
    EXPECT_FLOAT_EQ(bass->Volume, 0.6f) << "the second Enter replaced the record";

    TempDir::write("OPENGL.TXP", "PIXBANK 1\nKNOB pictures/knob.png SIMPLEPART\nEND\n");
    name_box().open(*bass, DiskAction::Save);
    type("OPENGL.TXP");
    enter();
    enter();
    EXPECT_TRUE(name_box().is_open());
    EXPECT_EQ(name_box().message(), "OPENGL.TXP is a text file of 48 bytes: not replaced");
    EXPECT_EQ(file_size("OPENGL.TXP"), 48);
}

}  // namespace
