#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/instrument.h"

namespace SYNTH_NS {
namespace {

TEST(Notes, NoteFreqGivesOctavesOf8Hz) {
    struct Case {
        int note;
        float hz;
    };
    const Case cases[] = {
        {0, 8.175799f},   {1, 16.351599f},  {12, 16.351599f}, {13, 32.703197f},
        {24, 32.703197f}, {25, 65.40639f},  {37, 130.81279f}, {49, 261.62558f},
        {60, 261.62558f}, {61, 523.25116f}, {72, 523.25116f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(NoteFreq(c.note), c.hz) << "note " << c.note;
}

TEST(Notes, FreqNoteUsesASquareRoot) {
    struct Case {
        float hz;
        int note;
    };
    const Case cases[] = {
        {100.0f, 30},
        {440.0f, 77},
        {1000.0f, 121},
        {0.0f, -11},
        {8.175799f, 1},
        // A negative frequency sounds as its magnitude and shows its note.
        {-100.0f, 30},
        {-440.0f, 77},
    };
    for (const Case& c : cases) EXPECT_EQ(FreqNote(c.hz), c.note) << c.hz << " Hz";
}

TEST(Notes, FreqNoteOfValuesWithoutMeaningIsBounded) {
    EXPECT_EQ(FreqNote(std::numeric_limits<float>::quiet_NaN()), -11);
    EXPECT_GT(FreqNote(std::numeric_limits<float>::infinity()), 1000000);
    EXPECT_GT(FreqNote(3e38f), 1000000);
}

}  // namespace
}  // namespace SYNTH_NS
