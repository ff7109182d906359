// Both programs' audio setup with keys on a real standard input (a pipe), read through
// the terminal input as the programs read them.
#include <gtest/gtest.h>

#include "subprocess.h"

namespace {

struct MenuCase {
    const char* program;  // term or desk
    std::string input;
    int status;
    std::vector<std::string> expected;  // texts the output holds, in order
    bool opened;                        // "OPEN" printed: the menus returned
};

TEST(MenuThroughPipe, KeysEscAndEndOfInput) {
    const MenuCase cases[] = {
        {"term",
         "4",
         0,
         {"1 - OSS - Open Sound System\n", "NoSound Driver list\n",
          "1 - Silent clock (no device)\n"},
         false},
        {"term", "941", 0, {"NoSound Driver list\n", "OPEN 1 output=0 bpm=133\n"}, true},
        {"desk",
         "41",
         0,
         {"1 - Direct Sound\n", "NoSound Driver list\n", "OPEN 1 output=0 bpm=133\n"},
         true},
        {"term",
         "\x1b"
         "41",
         0,
         {"4 - NoSound\n"},
         false},
        // ESC in the driver menu: the output menu again.
        {"desk",
         "4\x1b"
         "4",
         0,
         {"NoSound Driver list\n", "ESC to go back\n", "Output Type\n", "NoSound Driver list\n"},
         false},
        {"term", "", 0, {"Press a corresponding number or ESC to quit\n"}, false},
        // OSS has no device here: the driver menu says so, and only leaves by ESC.
        {"term",
         "11234\x1b",
         0,
         {"Open Sound System Driver list\n", "No OSS device (/dev/dsp)", "Output Type\n"},
         false},
    };
    for (const MenuCase& c : cases) {
        const ProgramRun run = run_program(
            {std::string(c.program) == "desk" ? MENU_PROBE_DESK : MENU_PROBE_TERM}, c.input);
        EXPECT_EQ(run.status, c.status) << c.program << " " << c.input;
        size_t at = 0;
        for (const std::string& text : c.expected) {
            at = run.output.find(text, at);
            EXPECT_NE(at, std::string::npos) << "missing '" << text << "' in:\n" << run.output;
        }
        EXPECT_EQ(run.output.find("OPEN") != std::string::npos, c.opened) << run.output;
    }
}

}  // namespace
