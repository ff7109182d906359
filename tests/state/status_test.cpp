// The status text, character for character.
#include <gtest/gtest.h>

#include <string>

#include "state_helpers.h"

namespace SYNTH_NS {
namespace {

// Captures what affiche prints on stdout and compares it with expected text, either whole, by
// first line or by fragment. Fresh instruments are given the fields that matter, then status_of
// prints through the virtual call and flushes stdio so that buffered text is part of the capture.
// The shared middle part differs between builds with and without SYNTH_DESK.
std::string status_of(INSTRUMENT& inst) {
    testing::internal::CaptureStdout();
    inst.affiche();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// Keeps the newline; text without one gives an empty string, because npos + 1 wraps to 0.
std::string first_line(const std::string& s) { return s.substr(0, s.find('\n') + 1); }

#if SYNTH_DESK
const std::string kShared =
    "[PWR [*] VOLUME[0.50]] FILTER[[ ] LVL [ 1200] HICUT [1.000]]ENVELOPPE[*] LVL [1.000]]"
    " DISTORT[[ ] LVL [1.000] P1[1.000]  P2[0.100]]";
#else
const std::string kShared =
    "[PWR [ ] VOLUME[0.50]] FILTER[[ ] LVL [ 1200] HICUT [1.000]]ENVELOPPE[ ] LVL [1.000]]"
    " DISTORT[[ ] LVL [1.000] P1[1.000]  P2[0.100]]";
#endif

TEST(Status, SharedPartOfTheDefaults) {
    OSC o;
    testing::internal::CaptureStdout();
    // The qualified call bypasses the voice's override, which status_of would reach, so only the
    // shared part is printed.
    o.INSTRUMENT::affiche();
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), kShared);
}

TEST(Status, DefaultsOfEachVoice) {
    OSC o;
    o.id = 4;
    EXPECT_EQ(status_of(o), "OSC-4  8: [ 1]  5  13  22  37  56  56  85 \r\n" + kShared +
                                "\r\nOSC1 [*] OSC2 [*] OSC3 [ ] FOSC1 [1.0000] FOSC2 [1.0000] "
                                "FOSC3 [1.0000] OSC1_OFFS [0.1000] OSC2_OFFS [0.1000] "
                                "OSC3_OFFS [0.1000] \r\n");

    TB303 t;  // default notes come from rand(): set the ones shown
    t.id = 1;
    for (int s = 0; s < 16; ++s) t.cell(s) = NoteFreq(s < 8 ? 0 : 49);
    EXPECT_EQ(status_of(t),
              "TB303-1 16: [ 1]  1   1   1   1   1   1   1  56  56  56  56  56  56 "
              " 56  56 \r\n" +
                  kShared + "\r\nFX1 [1.000] FX2 [1.000] \r\n");

    TB808 d;
    d.id = 0;
    EXPECT_EQ(status_of(d), "TB808-0  8: -       \r\n" + kShared +
                                "\r\nFX1 [1500] FX2 [0.9992] FX3 [  8] FX4 [1.0] \r\n");
}

TEST(Status, PatternLines) {
    TB808 d;
    d.id = 2;
    d.cell(0) = 1;
    d.cell(4) = 1;
    d.cell(6) = 2;  // not a hit
    // One character per step: the current step is '.' on a hit and '-' otherwise, other hits are
    // '*'. Moving Step to 1 turns the first two characters from ". " into "*-".
    EXPECT_EQ(first_line(status_of(d)), "TB808-2  8: .   *   \r\n");
    d.Step = 1;
    EXPECT_EQ(first_line(status_of(d)), "TB808-2  8: *-  *   \r\n");

    OSC o;
    o.id = 0;
    o.Pattern_Size = 3;
    o.Step = 2;
    o.Notes[0] = 440.0f;
    o.Notes[1] = 100.0f;
    o.Notes[2] = 0.0f;
    // Numbers are padded to two characters, so -11 widens its cell instead of being cut.
    EXPECT_EQ(first_line(status_of(o)), "OSC-0  3:  77  30 [-11]\r\n");
}

TEST(Status, EdgeValues) {
    OSC o;
    o.Filter_HiCutOff = -100;
    o.Power = 2;  // only 1 shows as on
    o.Filter = 1;
    o.OSC3_Toggle = 2;  // any nonzero toggle shows as on
    const std::string s = status_of(o);
    EXPECT_NE(s.find("[PWR [ ] "), std::string::npos) << s;
    // Filter_HiCutOff is the number shown under LVL; HICUT keeps its default.
    EXPECT_NE(s.find("FILTER[[*] LVL [ -100] HICUT [1.000]]"), std::string::npos) << s;
    EXPECT_NE(s.find("OSC3 [*] "), std::string::npos) << s;
}

#if SYNTH_DESK
TEST(Status, DeskShowsTheCurrentPatternOfTheBank) {
    TB303 t;
    t.id = 3;
    t.Pattern_Size = 2;
    t.Pattern = 5;
    t.Patterns[5][0] = 440.0f;
    t.Patterns[5][1] = 1000.0f;
    EXPECT_EQ(first_line(status_of(t)), "TB303-3  2: [77] 121 \r\n");

    TB808 d;
    d.id = 1;
    // Only row 7 of the bank may be shown; its hit in step 7 lands in the eighth column.
    d.Pattern = 7;
    d.Patterns[7][7] = 1;
    EXPECT_EQ(first_line(status_of(d)), "TB808-1  8: -      *\r\n");
}
#endif

}  // namespace
}  // namespace SYNTH_NS
