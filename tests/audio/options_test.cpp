// The command line of both programs: words in, choices or the error out.
#include "rack/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    std::vector<const char*> words;  // after the program name
    // An empty output and a driver of 0 stand for a choice that was not given; "--driver 0" itself
    // is refused, so 0 cannot come from the line.
    std::string output;              // expected choices when the line is good
    int driver;
    bool page;
    std::string error;  // expected error text, "" for a good line
};

const Case kCases[] = {
    {{}, "", 0, false, ""},
    {{"--output", "alsa"}, "alsa", 0, false, ""},
    {{"--output=pulse"}, "pulse", 0, false, ""},
    {{"--output", "oss", "--driver", "3"}, "oss", 3, false, ""},
    {{"--driver=12", "--output", "nosound"}, "nosound", 12, false, ""},
    {{"--output", "jack"}, "jack", 0, false, ""},
    {{"--output", "alsa", "--output", "pulse"}, "pulse", 0, false, ""},  // the last one counts
    {{"--help"}, "", 0, true, ""},
    {{"--version", "--output", "alsa"}, "alsa", 0, true, ""},
    {{"--bogus"}, "", 0, false, "unknown option '--bogus'"},
    {{"-output", "alsa"}, "", 0, false, "unknown option '-output'"},
    {{"--output=al"}, "", 0, false, "bad value 'al' for --output alsa|pulse|oss|nosound|jack"},
    {{"--output", "ALSA"},
     "",
     0,
     false,
     "bad value 'ALSA' for --output alsa|pulse|oss|nosound|jack"},
    {{"--output", "alsa|pulse"},
     "",
     0,
     false,
     "bad value 'alsa|pulse' for --output alsa|pulse|oss|nosound|jack"},
    {{"--output="}, "", 0, false, "bad value '' for --output alsa|pulse|oss|nosound|jack"},
    {{"--output"},
     "",
     0,
     false,
     "option --output needs a value: --output alsa|pulse|oss|nosound|jack"},
    {{"--driver", "0"}, "", 0, false, "bad value '0' for --driver N"},
    {{"--driver", "+2"}, "", 0, false, "bad value '+2' for --driver N"},
    {{"--driver", "2x"}, "", 0, false, "bad value '2x' for --driver N"},
    {{"--driver", "99999999999999999999"},
     "",
     0,
     false,
     "bad value '99999999999999999999' for --driver N"},
    {{"--help=yes"}, "", 0, false, "option --help takes no value"},
    {{"alsa"}, "", 0, false, "unexpected argument 'alsa'"},
    {{"--output", "alsa", "extra"}, "", 0, false, "unexpected argument 'extra'"},
};

class OptionLine : public ::testing::TestWithParam<Case> {};

TEST_P(OptionLine, ReadsTheChoicesOrNamesTheFault) {
    const Case& c = GetParam();
    // The first word takes the program name's place, so the words under test start at index 1. The
    // vector has no null pointer at its end, so the parser has to stop by the count.
    std::vector<const char*> argv{"synthterm"};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    const options::Parsed p = options::parse(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(p.error, c.error);
    // After an expected error the choices are not compared, so the output, driver and page values
    // in those rows are only fillers.
    if (!c.error.empty()) return;
    EXPECT_EQ(p.options.output, c.output);
    EXPECT_EQ(p.options.driver, c.driver);
    // Only the presence of a page is compared, so the --help and --version rows both expect true
    // and do not tell the two pages apart.
    EXPECT_EQ(p.options.page != nullptr, c.page);
}
// Each row runs as a test of its own, numbered by its place in the table; a row inserted in the
// middle shifts the numbers after it.
INSTANTIATE_TEST_SUITE_P(Table, OptionLine, ::testing::ValuesIn(kCases));

struct JackCase {
    std::vector<const char*> words;
    std::string name;
    bool connect, transport, midi_help;
    std::string error;
    bool link = false;
    int link_latency = -1;
};

const JackCase kJackCases[] = {
    {{}, "synthrack", true, false, false, ""},
    {{"--jack-name", "bass-rack"}, "bass-rack", true, false, false, ""},
    {{"--jack-name=a", "--no-connect", "--jack-transport"}, "a", false, true, false, ""},
    {{"--help-midi"}, "synthrack", true, false, true, ""},
    {{"--jack-name="}, "", true, false, false, "bad value '' for --jack-name NAME"},
    {{"--jack-name", "a:b"}, "", true, false, false, "bad value 'a:b' for --jack-name NAME"},
    {{"--jack-name", "0123456789012345678901234567890123456789012345678901234567890123"},
     "",
     true,
     false,
     false,
     "bad value '0123456789012345678901234567890123456789012345678901234567890123' for --jack-name "
     "NAME"},
    {{"--no-connect=1"}, "", true, false, false, "option --no-connect takes no value"},
    {{"--link", "--jack-transport"}, "synthrack", true, true, false, "", true},
    {{"--link=on"}, "", true, false, false, "option --link takes no value"},
    {{"--link-latency", "2048"}, "synthrack", true, false, false, "", false, 2048},
    {{"--link-latency=0", "--link-latency", "auto"},
     "synthrack",
     true,
     false,
     false,
     "",
     false,
     -1},
    {{"--link-latency", "-5"},
     "",
     true,
     false,
     false,
     "bad value '-5' for --link-latency FRAMES|auto"},
    {{"--link-latency", "1920001"},
     "",
     true,
     false,
     false,
     "bad value '1920001' for --link-latency FRAMES|auto"},
};

TEST(JackOptions, NameConnectTransportAndMidiHelp) {
    for (const JackCase& c : kJackCases) {
        std::vector<const char*> argv{"synthterm"};
        argv.insert(argv.end(), c.words.begin(), c.words.end());
        const options::Parsed p = options::parse(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(p.error, c.error);
        if (!c.error.empty()) continue;
        EXPECT_EQ(p.options.jack_name, c.name);
        EXPECT_EQ(p.options.jack_connect, c.connect);
        EXPECT_EQ(p.options.jack_transport, c.transport);
        EXPECT_EQ(p.options.midi_help, c.midi_help);
        EXPECT_EQ(p.options.link, c.link);
        EXPECT_EQ(p.options.link_latency, c.link_latency);
    }
}

TEST(OptionPages, UsageAndHelpListEveryRow) {
    const std::string usage = options::usage_line("synthdesk");
    EXPECT_EQ(usage,
              "usage: synthdesk [--output alsa|pulse|oss|nosound|jack] [--driver N] [--jack-name "
              "NAME] [--no-connect] "
              "[--jack-transport] [--link] [--link-latency FRAMES|auto] [--restore] [--record "
              "FILE.wav] [--help] [--help-midi] [--version]\n");
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    options::print_help(out, "synthdesk");
    std::fclose(out);
    const std::string help(text, size);
    free(text);
    EXPECT_EQ(help.rfind(usage, 0), 0u);
    for (int i = 0; i < options::kRowCount; ++i) {
        EXPECT_NE(help.find(std::string("  ") + options::kRows[i].name), std::string::npos)
            << options::kRows[i].name;
        EXPECT_NE(help.find(options::kRows[i].help), std::string::npos) << options::kRows[i].name;
    }
}

}  // namespace
