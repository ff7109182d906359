// Layout scripts: sections, items, comments, includes, quotes, EOF rules, robustness
// against long tokens, bad numbers and include cycles, and the dump.
#include "gui/toolkit/layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <memory>
#include <string>

#include "gui/toolkit/pixbank.h"
#include "temp_dir.h"

namespace {

class Layout : public ::testing::Test {
  protected:
    void SetUp() override {
        bank_.count = 3;  // DEFAULT, KNOB, KNOB_MASK
        std::strcpy(bank_.names[0], "DEFAULT");
        std::strcpy(bank_.names[1], "KNOB");
        std::strcpy(bank_.names[2], "KNOB_MASK");
        texture_bank = &bank_;
    }
    void TearDown() override {
        // The bank is a member of the fixture, so the global pointer is cleared before the bank
        // goes away.
        texture_bank = nullptr;
        for (SPRITE* s : widgets_) delete s;
    }

    // Reads section of a script holding text, for the panel of instrument `number` at (x, y);
    // returns what was printed.
    std::string load(const std::string& text, const char* section = "TB303", int number = 3,
                     float x = 0, float y = 375) {
        TempDir::write("S.RC", text);
        // The panel name stays TB303 whatever section is read. Only the position and the list
        // reach load_rc this way; the instrument number is passed separately and ends up in the
        // instance names.
        target_ = {"TB303", x, y, &widgets_};
        ::testing::internal::CaptureStdout();
        // The result is 1 even when the section is not found; the table of sections below relies
        // on that.
        EXPECT_EQ(load_rc(target_, "S.RC", section, number), 1);
        return ::testing::internal::GetCapturedStdout();
    }

    std::vector<std::string> instance_names() const {
        std::vector<std::string> names;
        for (SPRITE* s : widgets_) names.push_back(s->instance_name);
        return names;
    }

    TempDir dir_;
    PIXBANK bank_;
    WidgetList widgets_;
    LayoutTarget target_{};
};

using Names = std::vector<std::string>;

TEST_F(Layout, ItemBecomesAPlacedSprite) {
    const std::string out = load(
        "BEGIN TB303\n"
        "\"BUTTON_TOGGLE_POWER\" \"CHK_2_OFF\" \"NOMASK\" 10 20 16 16 0\n"
        "\"SLD_1_BASE\" \"KNOB\" \"KNOB_MASK\" -5 7 12 14 -45\n"
        "END\nEOF\n");
    ASSERT_EQ(widgets_.size(), 2u);
    const SPRITE& power = *widgets_[0];
    EXPECT_STREQ(power.instance_name, "BUTTON_TOGGLE_POWER_INSTRUMENT_3");
    EXPECT_STREQ(power.name, "CHK_2_OFF");
    EXPECT_EQ(power.x, 10.0f);
    // The panel's y of 375 plus the item's 20. The x works the same way, with a panel x of 0.
    EXPECT_EQ(power.y, 395.0f);
    EXPECT_EQ(power.width, 16.0f);
    EXPECT_EQ(power.height, 16.0f);
    EXPECT_EQ(power.angle, 0);
    EXPECT_EQ(power.mask, 0);  // a mask the bank does not hold
    const SPRITE& knob = *widgets_[1];
    // The index of KNOB_MASK in the bank set up by the fixture.
    EXPECT_EQ(knob.mask, 2);
    EXPECT_EQ(knob.angle, -45);
    EXPECT_EQ(knob.x, -5.0f);
    // The log shows the numbers as the script has them, 20 and not 395, and leaves out the angle.
    EXPECT_EQ(out,
              "Instrument named [TB303]\n"
              "*************************\n"
              "\tINSTANCIE [BUTTON_TOGGLE_POWER][CHK_2_OFF][NOMASK][10][20][16][16]\n"
              "INSTANCIE [BUTTON_TOGGLE_POWER_INSTRUMENT_3]\n"
              "\tINSTANCIE [SLD_1_BASE][KNOB][KNOB_MASK][-5][7][12][14]\n"
              "INSTANCIE [SLD_1_BASE_INSTRUMENT_3]\n");
}

TEST_F(Layout, SectionsCommentsQuotesAndEofRules) {
    struct Case {
        const char* what;
        std::string script;
        const char* section;
        Names names;
        bool not_found;
    };
    const std::string two =
        "BEGIN OSC \"A\" \"P\" \"M\" 1 1 1 1 0 END\n"
        "BEGIN TB303 \"B\" \"P\" \"M\" 1 1 1 1 0 END EOF\n";
    const Case cases[] = {
        {"first of two sections", two, "OSC", {"A_INSTRUMENT_3"}, false},
        {"second of two sections", two, "TB303", {"B_INSTRUMENT_3"}, false},
        {"missing section before EOF", two, "TB808", {}, true},
        {"missing section at the physical end", "BEGIN OSC END", "TB303", {}, true},
        {"comment keeps the shape of an item",
         "BEGIN TB303 #\"X\" \"P\" \"M\" 1 2 3 4 5 \"C\" \"P\" \"M\" 1 1 1 1 0 END",
         "TB303",
         {"C_INSTRUMENT_3"},
         false},
        {"unquoted words lose their first and last letters",
         "BEGIN TB303 KNOBS PICTURE MASK 1 1 1 1 0 END",
         "TB303",
         {"NOB_INSTRUMENT_3"},
         false},
        {"a word containing EOF ends the section search",
         "NOTEOF BEGIN TB303 \"A\" P M 1 1 1 1 0",
         "TB303",
         {},
         true},
        {"a section name containing EOF ends the search",
         "BEGIN TB303EOF BEGIN TB303 \"A\" P M 1 1 1 1 0 END",
         "TB303",
         {},
         true},
        {"BEGIN as a section name starts a new section",
         "BEGIN BEGIN TB303 \"A\" P M 1 1 1 1 0 END",
         "TB303",
         {"A_INSTRUMENT_3"},
         false},
        {"inside a section only an exact EOF word ends reading",
         "BEGIN TB303 \"NOTEOF\" \"EOFX\" M 1 1 1 1 0 \"B\" EOF M 1 1 1 1 0 \"C\" P M 1 1 1 1 0 "
         "END",
         "TB303",
         {"NOTEOF_INSTRUMENT_3"},
         false},
        {"EOF as an item name ends reading",
         "BEGIN TB303 EOF \"C\" P M 1 1 1 1 0 END",
         "TB303",
         {},
         false},
        {"a section without END ends at the physical end",
         "BEGIN TB303 \"A\" P M 1 1 1 1 0 \"B\" P M 1 1",
         "TB303",
         {"A_INSTRUMENT_3"},
         false},
    };
    for (const Case& c : cases) {
        for (SPRITE* s : widgets_) delete s;
        widgets_.clear();
        const std::string out = load(c.script, c.section);
        EXPECT_EQ(instance_names(), c.names) << c.what;
        EXPECT_EQ(out.find("FIN FICHIER\n") != std::string::npos, c.not_found) << c.what;
    }
}

TEST_F(Layout, LongWordsAndBadNumbersNeverOverrunOrRepeat) {
    // With its quotes the word has 202 characters. The cut to 79 keeps the opening quote and 78
    // letters, and unquoting then takes off the quote and one letter, which leaves 77.
    const std::string long_item = "\"" + std::string(200, 'L') + "\"";
    // An item with a bad number is dropped whole, and the numbers left over from it must not be
    // taken for the next item's name, or OK would not be found. CUT meets END where its width
    // should be; that closes the section, so AFTER is not read.
    const std::string out = load("BEGIN TB303\n" + long_item +
                                 " P M 1 1 1 1 0\n"
                                 "\"BAD\" P M 1 x2 1 1 0\n"
                                 "\"HUGE\" P M 99999999999999 1 1 1 0\n"
                                 "\"OK\" P M 4 4 4 4 4\n"
                                 "\"CUT\" P M 1 2 END\n"
                                 "\"AFTER\" P M 1 1 1 1 0\n");
    // The long word is cut to 79 characters (77 once unquoted) and the instance name to 79.
    ASSERT_EQ(widgets_.size(), 2u);
    // Of _INSTRUMENT_3 only two characters still fit after the 77 letters.
    EXPECT_EQ(std::string(widgets_[0]->instance_name), std::string(77, 'L') + "_I");
    EXPECT_STREQ(widgets_[1]->instance_name, "OK_INSTRUMENT_3");
    EXPECT_NE(out.find("[x2] is not a number"), std::string::npos);
    EXPECT_NE(out.find("[99999999999999] is not a number"), std::string::npos);
    EXPECT_NE(out.find("[END] is not a number"), std::string::npos);  // END still ends the section
}

TEST_F(Layout, IncludesAddItemsInPlaceAndCyclesEnd) {
    TempDir::write("PARTS.RC",
                   "BEGIN KNOBS \"K1\" P M 5 6 1 1 0 INCLUDE PARTS.RC MORE END\n"
                   "BEGIN MORE \"K2\" P M 7 8 1 1 0 END\n"
                   "BEGIN LOOP \"L\" P M 0 0 1 1 0 INCLUDE S.RC TB303 INCLUDE PARTS.RC LOOP END\n");
    const std::string out =
        load("BEGIN TB303 \"A\" P M 1 1 1 1 0 .INCLUDE. PARTS.RC KNOBS \"B\" P M 1 1 1 1 0 END",
             "TB303", 1, 0, 125);
    EXPECT_EQ(instance_names(),
              (Names{"A_INSTRUMENT_1", "K1_INSTRUMENT_1", "K2_INSTRUMENT_1", "B_INSTRUMENT_1"}));
    EXPECT_EQ(widgets_[2]->x, 7.0f);
    EXPECT_EQ(widgets_[2]->y, 133.0f);  // relative to the including panel
    EXPECT_NE(out.find("\tFilename to Open [PARTS.RC] section [KNOBS]\n"), std::string::npos);

    // LOOP includes the script that includes it, and itself: each section is read once.
    for (SPRITE* s : widgets_) delete s;
    widgets_.clear();
    load("BEGIN TB303 \"A\" P M 1 1 1 1 0 INCLUDE PARTS.RC LOOP END", "TB303");
    EXPECT_EQ(instance_names(), (Names{"A_INSTRUMENT_3", "L_INSTRUMENT_3"}));
}

TEST_F(Layout, IncludeChainsOfEverNewPathsStopAtTheDepthLimit) {
    // Every script includes a path never seen before (S, Sx, Sxx, ...), as differently
    // spelt paths to one file would: only the depth limit ends the chain.
    std::list<std::string> texts;
    // Takes the place of opening files: load_rc calls it with each path and reads the stream it
    // returns. Path S yields a script that includes Sx, which yields one that includes Sxx.
    ScriptOpener chain = [&texts](const char* path) {
        texts.push_back("BEGIN TB303 \"A\" P M 1 1 1 1 0 INCLUDE " + std::string(path) +
                        "x TB303 END");
        // The stream reads straight from the string's buffer, so the text must stay in place while
        // it is open. A std::list does not move its earlier strings when it grows.
        return fmemopen(texts.back().data(), texts.back().size(), "r");
    };
    LayoutTarget t{"TB303", 0, 0, &widgets_};
    ::testing::internal::CaptureStdout();
    load_rc(t, "S", "TB303", 0, chain);
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Each script adds one sprite, so the count equals the number of scripts read, the first one
    // included.
    EXPECT_EQ(widgets_.size(), static_cast<size_t>(MAX_INCLUDE_DEPTH));
    EXPECT_NE(out.find("nested too deep"), std::string::npos);
}

TEST_F(Layout, SectionsIncludingEachOtherTwiceStopAfterTheIncludeLimit) {
    // Each of 12 sections includes the next one twice: 4095 reads without a limit.
    std::string script;
    for (int k = 0; k < 12; ++k) {
        // No section leads back to itself here, so a check for cycles alone would not cut the
        // reading short.
        const std::string next = "INCLUDE S.RC S" + std::to_string(k + 1) + " ";
        script += "BEGIN S" + std::to_string(k) + " \"I\" P M 1 1 1 1 0 " + next + next + "END\n";
    }
    const std::string out = load(script + "BEGIN S12 \"I\" P M 1 1 1 1 0 END\n", "S0");
    // One sprite for S0, which is not an include, and one for each include allowed: 65 with the
    // limit of 64 that the message names.
    EXPECT_EQ(widgets_.size(), static_cast<size_t>(MAX_INCLUDES + 1));
    EXPECT_NE(out.find("more than 64 includes"), std::string::npos);
}

TEST_F(Layout, MissingScriptEndsTheProgram) {
    LayoutTarget t{"TB303", 0, 0, &widgets_};
    // The call runs in a child process, so the exit does not end the test program.
    EXPECT_EXIT(load_rc(t, "RC/NOPE.RC", "TB303", 0), ::testing::ExitedWithCode(255), "");
}

TEST_F(Layout, DumpListsWidgetsLastFirstRelativeWithAngleZero) {
    load(
        "BEGIN TB303 \"SLD_1_BASE\" \"KNOB\" \"KNOB_MASK\" 10 20 12 12 90 "
        "\"BACK\" \"TB303_BACK\" \"NONE\" 400 62 400 62 0 END",
        "TB303", 3, 0, 375);
    widgets_[0]->set_position(100.7f, 380, 0);  // moved with the mouse
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    EXPECT_EQ(dump_layout(target_, out), 1);
    std::fclose(out);
    EXPECT_STREQ(text,
                 "BEGIN TB303\n"
                 "\"BACK_INSTRUMENT_3\" \"TB303_BACK\" \"DEFAULT\" 400  62 400  62   0 \n"
                 "\"SLD_1_BASE_INSTRUMENT_3\" \"KNOB\" \"KNOB_MASK\" 100   5  12  12   0 \n"
                 "END\n");
    EXPECT_STREQ(widgets_[0]->mask_name, "KNOB_MASK");
    std::free(text);
}

}  // namespace
