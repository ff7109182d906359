// The output and driver menus, driven by scripted keys through a fake library.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/terminal.h"
#include "rack/setup.h"
#include "sound/fsound.h"

namespace {

// The fake library's state: what the menus asked for, and what they are given.
struct Fake {
    float version = 3.74f;
    std::vector<int> keys;  // read one by one; then end of input
    size_t next_key = 0;
    int num_drivers = 2;
    signed char init_result = 1;
    int error = 0;
    int output = FSOUND_OUTPUT_ALSA;
    int driver = -1;
    int init_rate = 0;
    int init_channels = 0;
    std::vector<std::string> names;
};
Fake fake;

const SoundApi kFakeApi = {
    [] { return fake.version; },
    [](int o) -> signed char {
        fake.output = o;
        return 1;
    },
    [] { return fake.output; },
    [] { return fake.num_drivers; },
    [](int i) {
        fake.names.resize(static_cast<size_t>(fake.num_drivers));
        fake.names[static_cast<size_t>(i)] = "drv" + std::to_string(i);
        return fake.names[static_cast<size_t>(i)].c_str();
    },
    [](int d) -> signed char {
        fake.driver = d;
        return 1;
    },
    [](int rate, int channels, unsigned int) {
        fake.init_rate = rate;
        fake.init_channels = channels;
        return fake.init_result;
    },
    [] { return fake.error; },
    [](int output) { return output == FSOUND_OUTPUT_ESD ? "No server for ESD." : "None here."; },
    []() -> int { return fake.next_key < fake.keys.size() ? fake.keys[fake.next_key++] : EOF; },
};

// Key codes as getch gives them, then `tail` (ESC, the failure value, ...).
std::vector<int> keys(const std::string& typed, std::vector<int> tail = {}) {
    std::vector<int> k(typed.begin(), typed.end());
    k.insert(k.end(), tail.begin(), tail.end());
    return k;
}

class InitSound : public ::testing::Test {
  protected:
    void SetUp() override { fake = Fake{}; }
    int run(const OutputMenu& menu = kTermOutputMenu, const Preset& preset = {}) {
        testing::internal::CaptureStdout();
        const int r = init_sound(menu, bpm, 44100, kFakeApi, preset);
        out = testing::internal::GetCapturedStdout();
        return r;
    }
    synth::sint bpm{90};
    std::string out;
};

const std::string kRule = "---------------------------------------------------------\n";
const std::string kPrompt = "Press a corresponding number or ESC to quit\n";
const std::string kDriverPrompt = "Press a corresponding number or ESC to go back\n";

TEST_F(InitSound, ConsoleTranscriptAndCalls) {
    fake.keys = keys("x32");  // 'x' is ignored; ALSA; second driver
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(out, kRule + "Output Type\n" + kRule + "1 - OSS - Open Sound System\n" +
                       "2 - ESD - Elightment Sound Daemon\n" +
                       "3 - ALSA 0.9 - Advanced Linux Sound Architecture\n" + "4 - NoSound\n" +
                       "5 - JACK - JACK Audio Connection Kit (or PipeWire)\n" + kRule + kPrompt +
                       kRule + "Alsa Driver list\n" + kRule + "1 - drv0\n2 - drv1\n" + kRule +
                       kDriverPrompt);
    EXPECT_EQ(bpm.get(), 133);
    EXPECT_EQ(fake.output, FSOUND_OUTPUT_ALSA);
    EXPECT_EQ(fake.driver, 1);
    EXPECT_EQ(fake.init_rate, 44100);
    EXPECT_EQ(fake.init_channels, 32);
}

TEST_F(InitSound, EachMenuKeyGivesItsOutputCode) {
    struct Case {
        const OutputMenu* menu;
        char key;
        int code;
    };
    const Case cases[] = {
        {&kTermOutputMenu, '1', 4}, {&kTermOutputMenu, '2', 5}, {&kTermOutputMenu, '3', 6},
        {&kTermOutputMenu, '4', 0}, {&kTermOutputMenu, '5', 8}, {&kDeskOutputMenu, '1', 2},
        {&kDeskOutputMenu, '2', 1}, {&kDeskOutputMenu, '3', 7}, {&kDeskOutputMenu, '4', 0},
        {&kDeskOutputMenu, '5', 8},
    };
    for (const Case& c : cases) {
        fake = Fake{};
        fake.keys = keys(std::string("609") + c.key + "1");  // 6, 0 and 9 are no output keys
        EXPECT_EQ(run(*c.menu), 1);
        EXPECT_EQ(fake.output, c.code) << "key " << c.key;
    }
}

TEST_F(InitSound, DeskMenuLines) {
    fake.keys = keys("41");
    run(kDeskOutputMenu);
    EXPECT_NE(out.find("1 - Direct Sound\n2 - Windows Multimedia Waveout\n3 - ASIO\n4 - NoSound\n"
                       "5 - JACK - JACK Audio Connection Kit (or PipeWire)\n"),
              std::string::npos);
    EXPECT_NE(out.find(kRule + "NoSound Driver list\n"), std::string::npos);
}

TEST_F(InitSound, KeysBeyondNineChooseLaterDrivers) {
    struct Case {
        char key;
        int driver;  // -1: ignored, then "1" picks 0
    };
    const Case cases[] = {{'9', 8},  {':', 9},  {';', 10}, {'<', 11},
                          {'=', -1}, {'0', -1}, {'/', -1}};
    for (const Case& c : cases) {
        fake = Fake{};
        fake.num_drivers = 12;
        fake.keys = keys(std::string("4") + c.key + "1");
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(fake.driver, c.driver < 0 ? 0 : c.driver) << "key " << c.key;
    }
}

TEST_F(InitSound, VersionCheck) {
    struct Case {
        float version;
        int result;
    };
    for (const Case& c : {Case{3.80f, 1}, Case{3.74f, 1}, Case{3.70f, 0}}) {
        fake = Fake{};
        fake.version = c.version;
        fake.keys = keys("41");
        EXPECT_EQ(run(), c.result) << c.version;
        EXPECT_EQ(bpm.get(), 133);
    }
    EXPECT_EQ(out, "Error : You are using the wrong DLL version!  You should be using FMOD 3.74\n");
}

TEST_F(InitSound, FailedInitPrintsTheErrorText) {
    fake.keys = keys("21");
    fake.init_result = 0;
    fake.error = FMOD_ERR_INIT;
    EXPECT_EQ(run(), 0);
    EXPECT_NE(
        out.find(kDriverPrompt + "Error!\nError initializing output device.\n"
                                 "The sound output could not be opened: try another driver or "
                                 "output, or --output nosound to play in silence.\n"),
        std::string::npos);
}

// Keys that end the process with status 0: ESC in the output menu; in either menu the
// end of input and a failed wait (it would fail again at once). Other keys before them
// are ignored.
TEST_F(InitSound, EscEndOfInputAndFailedWaitEndTheProcess) {
    struct Case {
        const char* before;  // "x": output menu, "4x": driver menu
        std::vector<int> end;
    };
    const Case cases[] = {
        {"x", {27, '1'}},
        {"x", {}},
        {"x", {kGetchFailed, '1'}},
        {"4x", {}},
        {"4x", {kGetchFailed, '1'}},
    };
    for (const Case& c : cases) {
        fake = Fake{};
        fake.keys = keys(c.before, c.end);
        EXPECT_EXIT(init_sound(kTermOutputMenu, bpm, 44100, kFakeApi), ::testing::ExitedWithCode(0),
                    "")
            << "before '" << c.before << "', " << c.end.size() << " keys after";
    }
}

// An output with no driver says why in its driver menu; every key but ESC is ignored
// there, and ESC brings the output menu back to choose another.
TEST_F(InitSound, EmptyDriverMenuSaysWhyAndEscGoesBack) {
    fake.keys = keys("21234:;", {27});
    fake.keys.push_back('4');  // NoSound, which has drivers
    fake.keys.push_back('1');
    SoundApi api = kFakeApi;
    api.get_num_drivers = [] { return fake.output == FSOUND_OUTPUT_ESD ? 0 : 2; };
    api.set_driver = [](int d) -> signed char {
        if (fake.output == FSOUND_OUTPUT_ESD) _exit(3);  // the empty list must choose nothing
        fake.driver = d;
        return 1;
    };
    testing::internal::CaptureStdout();
    EXPECT_EQ(init_sound(kTermOutputMenu, bpm, 44100, api), 1);
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(kRule + "Enlightment Sound Daemon Driver list\n" + kRule +
                       "No server for ESD.\n" + kRule + kDriverPrompt + kRule + "Output Type\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(fake.output, FSOUND_OUTPUT_NOSOUND);
    EXPECT_EQ(fake.driver, 0);
}

// Choices from the command line: a preset output skips both menus (the output's first
// driver plays), a preset driver skips the driver menu.
TEST_F(InitSound, PresetsSkipTheirMenus) {
    struct Case {
        Preset preset;
        std::string keys;
        int output;
        int driver;  // -1: never set (the library's own first driver)
        bool output_menu;
        bool driver_menu;
    };
    const Case cases[] = {
        {{FSOUND_OUTPUT_ESD, 1}, "", FSOUND_OUTPUT_ESD, 1, false, false},
        {{FSOUND_OUTPUT_NOSOUND, -1}, "", FSOUND_OUTPUT_NOSOUND, -1, false, false},
        {{-1, 1}, "3", FSOUND_OUTPUT_ALSA, 1, true, false},
        {{-1, -1}, "42", FSOUND_OUTPUT_NOSOUND, 1, true, true},
    };
    for (const Case& c : cases) {
        fake = Fake{};
        fake.output = -1;
        fake.keys = keys(c.keys);
        EXPECT_EQ(run(kTermOutputMenu, c.preset), 1);
        EXPECT_EQ(fake.output, c.output);
        EXPECT_EQ(fake.driver, c.driver);
        EXPECT_EQ(out.find("Output Type") != std::string::npos, c.output_menu) << c.keys;
        EXPECT_EQ(out.find("Driver list") != std::string::npos, c.driver_menu) << c.keys;
        EXPECT_EQ(fake.init_rate, 44100);
    }
}

TEST_F(InitSound, PresetDriverTheOutputLacksEndsWithTheList) {
    EXPECT_EXIT(init_sound(kTermOutputMenu, bpm, 44100, kFakeApi, Preset{FSOUND_OUTPUT_ALSA, 2}),
                ::testing::ExitedWithCode(2),
                "no driver 3 for the output Alsa; its drivers:\n1 - drv0\n2 - drv1\n");
}

TEST(NamedOutputs, EachNameReachesItsProgramsCode) {
    struct Case {
        const char* name;
        int term;
        int desk;
    };
    const Case cases[] = {
        {"alsa", FSOUND_OUTPUT_ALSA,
         FSOUND_OUTPUT_WINMM},  // both: ALSA PCM devices, "default" first
        {"pulse", FSOUND_OUTPUT_ESD, FSOUND_OUTPUT_DSOUND},
        {"oss", FSOUND_OUTPUT_OSS, FSOUND_OUTPUT_OSS},
        {"nosound", FSOUND_OUTPUT_NOSOUND, FSOUND_OUTPUT_NOSOUND},
        {"jack", FSOUND_OUTPUT_JACK, FSOUND_OUTPUT_JACK},
        {"asio", kOutputNotBuilt, kOutputNotBuilt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(named_output(kTermOutputMenu, c.name), c.term) << c.name;
        EXPECT_EQ(named_output(kDeskOutputMenu, c.name), c.desk) << c.name;
    }
}

}  // namespace
