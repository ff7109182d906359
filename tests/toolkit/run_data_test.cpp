// The run directory's picture archive: every picture loads as 24-bit RGB, and every
// picture name the panels switch to is there.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "gui/toolkit/image.h"
#include "gui/toolkit/pixbank.h"

namespace {

// load_image without GL: checks the picture and records its size.
int image_only_loader(const char* file, unsigned, int* w, int* h) {
    SDL_Surface* s = load_image(file);
    if (!s) return -1;
    *w = s->w;
    *h = s->h;
    SDL_FreeSurface(s);
    return 0;
}

TEST(RunData, ArchiveLoadsEveryPictureThePanelsName) {
    ASSERT_EQ(chdir(SYNTH_RUN_DIR), 0);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    PIXBANK bank("OPENGL.TXP", image_only_loader);
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find("Erreur"), std::string::npos) << out;
    EXPECT_EQ(err, "");
    EXPECT_STREQ(bank.names[0], "DEFAULT");
    for (const char* name : {"CHK_1_ON", "CHK_1_OFF", "CHK_2_ON", "CHK_2_OFF", "BUTTON_PATTERN_ON",
                             "BUTTON_PATTERN_OFF", "DISP_SIN", "DISP_SAW", "DISP_TRI", "KNOB",
                             "KNOB_MASK", "OSC_BACK", "TB303_BACK", "TB808_BACK"}) {
        const int i = bank.lookup(name);
        EXPECT_GT(i, 0) << name;
        EXPECT_GT(bank.widths[i], 0) << name;
    }
    EXPECT_EQ(access("Test.ttf", R_OK), 0);
}

}  // namespace
