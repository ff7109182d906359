// The window under Xvfb: GL context and state, sprites drawn upright, rotated and
// through a mask, text line spacing and the state print restores, checked on pixels
// read back with glReadPixels.
#define NO_SDL_GLEXT
#include <GL/gl.h>
#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/shell/video.h"
#include "gui/toolkit/sprite.h"
#include "temp_dir.h"

namespace {

// Draws sprites and text through the real video code and checks the resulting pixels and GL state.
// The fixture paints its own pictures with cairo, writes a texture bank that names them, and opens
// the window once for the suite; the tests then share that GL context. SetUp resets only the clear
// colour, the colour and depth buffers and the current colour, so a test that changes other state
// has to put it back itself. Positions are given from the top as widgets count them, and pixel
// turns them into GL rows, which count from the bottom.
struct Rgb {
    int r, g, b;
};

constexpr Rgb RED{255, 0, 0}, GREEN{0, 255, 0}, BLUE{0, 0, 255}, WHITE{255, 255, 255};

// 64 x 64 picture: red, green, blue, white quadrants (top-left, top-right, bottom-left,
// bottom-right).
void paint_quadrants(cairo_t* cr) {
    const Rgb q[4] = {RED, GREEN, BLUE, WHITE};
    for (int k = 0; k < 4; ++k) {
        cairo_set_source_rgb(cr, q[k].r / 255.0, q[k].g / 255.0, q[k].b / 255.0);
        // k % 2 picks the column and k / 2 the row, with cairo's y growing downwards: k = 2, blue,
        // starts at (0, 32), the bottom left.
        cairo_rectangle(cr, (k % 2) * 32, (k / 2) * 32, 32, 32);
        cairo_fill(cr);
    }
}

// The bool is used as a colour level of 0 or 1. The picture is a white disc on black and its mask
// the exact inverse, a black disc on white, so that the background survives where the mask is
// white.
void paint_disc(cairo_t* cr, bool mask) {
    cairo_set_source_rgb(cr, mask, mask, mask);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, !mask, !mask, !mask);
    cairo_arc(cr, 32, 32, 24, 0, 2 * M_PI);
    cairo_fill(cr);
}

void write_picture(const char* file, int kind) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 64, 64);
    cairo_t* cr = cairo_create(s);
    if (kind == 0) {
        cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
        cairo_paint(cr);
    } else if (kind == 1) {
        paint_quadrants(cr);
    } else {
        paint_disc(cr, kind == 3);
    }
    // Only the context is released here; the surface has its own reference and must live until the
    // PNG is written.
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, file);
    cairo_surface_destroy(s);
}

// Window pixel (x, y), y counted from the top as widgets count it.
Rgb pixel(int x, int y) {
    unsigned char p[3];
    // Row 0 from the top is GL row WINDOW_HEIGHT - 1. A single RGB pixel fills exactly three
    // bytes, whatever the pack alignment.
    glReadPixels(x, WINDOW_HEIGHT - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

::testing::AssertionResult near(Rgb got, Rgb want) {
    // Each channel may be off by up to 8, which absorbs rounding and filtering: 247 passes for
    // 255, 246 does not.
    if (std::abs(got.r - want.r) <= 8 && std::abs(got.g - want.g) <= 8 &&
        std::abs(got.b - want.b) <= 8)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.r << "," << got.g << "," << got.b
                                         << " want " << want.r << "," << want.g << "," << want.b;
}

class Display : public ::testing::Test {
  protected:
    // The order matters: creating the TempDir makes it the working directory, the pictures, bank
    // and font are then put there, and init_video comes last because it loads them.
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        write_picture("default.png", 0);
        write_picture("quad.png", 1);
        write_picture("disc.png", 2);
        write_picture("disc_mask.png", 3);
        // The order of the entries fixes the texture indices: DEFAULT is 0, QUAD 1, DISC 2 and
        // DISC_MASK 3. The tests rely on these numbers.
        TempDir::write("OPENGL.TXP",
                       "PIXBANK 1 DEFAULT default.png SIMPLEPART QUAD quad.png SIMPLEPART "
                       "DISC disc.png SIMPLEPART DISC_MASK disc_mask.png SIMPLEPART END");
        ASSERT_EQ(std::system(("cp " SYNTH_RUN_DIR "/Test.ttf " + dir_->path()).c_str()), 0);
        ASSERT_EQ(init_video(), 1);
    }
    static void TearDownTestSuite() { delete dir_; }

    void SetUp() override {
        // The masked sprite test leaves a blue clear colour behind, so black is set again before
        // clearing. White as the current colour leaves texture colours unchanged under GL's
        // default modulation.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3f(1, 1, 1);
    }

    // (x, y) is the centre and half is half the side in pixels: x = 200 with half = 40 covers
    // columns 160 to 240.
    static std::unique_ptr<SPRITE> sprite(const char* picture, int x, int y, int half, int angle) {
        auto s = std::make_unique<SPRITE>(picture, x, y, 0, 0, 0, 1.0f, angle, 0);
        s->width = static_cast<float>(half);
        s->height = static_cast<float>(half);
        return s;
    }

    // A pointer, so that the directory is made and removed with the suite and not during static
    // initialisation and destruction.
    static TempDir* dir_;
};

TempDir* Display::dir_ = nullptr;

TEST_F(Display, WindowOpensWithGlAndTheBankAndFontsLoad) {
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(glGetString(GL_VERSION), nullptr);
    EXPECT_TRUE(video_flags & SDL_OPENGL);
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[2], WINDOW_WIDTH);
    EXPECT_EQ(vp[3], WINDOW_HEIGHT);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint func;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(func, GL_LEQUAL);
    ASSERT_NE(texture_bank, nullptr);
    EXPECT_EQ(texture_bank->count, 4);
    EXPECT_EQ(texture_bank->lookup("DISC_MASK"), 3);
    EXPECT_EQ(texture_bank->widths[1], 64);
    // The fonts generate their texture names after the bank took 0..count-1.
    for (const FONT* f : {&small_font, &large_font})
        for (int k = 0; k < FONT_GLYPHS; ++k)
            ASSERT_GE(f->textures[k], static_cast<unsigned>(texture_bank->count));
    EXPECT_EQ(small_font.height, 6.0f);
    EXPECT_EQ(large_font.height, 12.0f);
}

TEST_F(Display, SpritesDrawUprightAndTurnClockwise) {
    begin_2d(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT);
    auto upright = sprite("QUAD", 200, 200, 40, 0);
    auto turned = sprite("QUAD", 500, 200, 40, 90);
    upright->draw();
    turned->draw();
    end_2d();
    struct Case {
        int x, y;
        Rgb want;
    };
    const Case cases[] = {
        // Upright: the picture's quadrants where they are in the file.
        {180, 180, RED},
        {220, 180, GREEN},
        {180, 220, BLUE},
        {220, 220, WHITE},
        // Drawn 2 w x 2 h: 80 pixels across, nothing beyond.
        {158, 200, {0, 0, 0}},
        {242, 200, {0, 0, 0}},
        // A quarter turn clockwise: top-left goes to top-right, and so on.
        {520, 180, RED},
        {520, 220, GREEN},
        {480, 180, BLUE},
        {480, 220, WHITE},
    };
    for (const Case& c : cases) EXPECT_TRUE(near(pixel(c.x, c.y), c.want)) << c.x << "," << c.y;
}

TEST_F(Display, BeginAndEnd2dRestoreThePerspectiveProjection) {
    float before[16], after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, before);
    begin_2d(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT);
    end_2d();
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(before[i], after[i]) << i;
    // Code that follows expects to change the modelview matrix; if the projection mode stayed
    // selected, its transforms would spoil the perspective just restored.
    GLint mode;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(Display, MaskedSpriteKeepsTheBackgroundOutsideItsDisc) {
    glClearColor(0, 0, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    begin_2d(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT);
    auto knob = sprite("DISC", 400, 400, 40, 0);
    knob->mask = texture_bank->lookup("DISC_MASK");
    knob->draw();
    end_2d();
    EXPECT_TRUE(near(pixel(400, 400), WHITE));  // inside the disc: the picture
    EXPECT_TRUE(near(pixel(365, 365), BLUE));   // inside the square, outside the disc
    EXPECT_TRUE(near(pixel(300, 400), BLUE));   // outside the sprite
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint src, dst;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(src, GL_ONE);
    EXPECT_EQ(dst, GL_ONE);
}

TEST_F(Display, SpriteWithoutMaskLeavesBlendingAsItFoundIt) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    begin_2d(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT);
    auto s = sprite("QUAD", 100, 100, 10, 0);
    s->draw();
    end_2d();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint src;
    glGetIntegerv(GL_BLEND_SRC, &src);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    // SetUp does not touch blending, so it has to be switched off here for the tests that follow.
    glDisable(GL_BLEND);
}

// Lowest lit row (GL rows, from the bottom) of each run of lit rows in columns x0..x1.
// A glyph standing on baseline b covers the rows whose centres lie above b.
std::vector<int> baselines(int x0, int x1, int y0, int y1) {
    const int w = x1 - x0, h = y1 - y0;
    std::vector<unsigned char> p(3 * w * h);
    // The buffer is sized and indexed for rows of exactly 3 * w bytes. With GL's default alignment
    // of 4, a width of 30 would pad each row from 90 to 92 bytes and write past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, w, h, GL_RGB, GL_UNSIGNED_BYTE, p.data());
    std::vector<int> bottoms;
    bool in_run = false;
    for (int row = 0; row < h; ++row) {
        bool lit = false;
        // Red alone is enough because the text is drawn in white; the threshold ignores very faint
        // edge pixels.
        for (int i = 0; i < w; ++i) lit = lit || p[3 * (i + w * row)] > 10;
        // Rows run upwards, so the first lit row after a dark one is the foot of a glyph. A letter
        // with a vertical gap, such as i, would count twice; A, B and H have none.
        if (lit && !in_run) bottoms.push_back(y0 + row);
        in_run = lit;
    }
    return bottoms;
}

TEST_F(Display, TextLinesAreFontHeightOver063Apart) {
    print(large_font, 10, 100, "A\nB");
    // A sits on the baseline y 100, B on 100 - 19.047619 = 80.95 (GL rows from the bottom).
    EXPECT_EQ(baselines(8, 40, 60, 130), (std::vector<int>{81, 100}));
    // Without this the large letters would still be in the area that is read next.
    glClear(GL_COLOR_BUFFER_BIT);
    print(small_font, 10, 100, "H\nH\n");  // 100 - 9.5238095 = 90.48; the last line is empty
    // 90.48 gives row 90, whose centre 90.5 lies just above the baseline, whereas 80.95 gave row
    // 81 because the centre of row 80 lies below it.
    EXPECT_EQ(baselines(8, 40, 60, 130), (std::vector<int>{90, 100}));
}

TEST_F(Display, PrintRestoresStateButLeavesTheBlendFunction) {
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    // A list base other than the default 0 shows whether print really restores it or merely resets
    // it.
    glListBase(7);
    glMatrixMode(GL_MODELVIEW);
    print(large_font, 10, 10, "%s %d", "value", 42);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    float colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.25f);
    EXPECT_FLOAT_EQ(colour[2], 0.75f);
    GLint base, mode, src, dst;
    glGetIntegerv(GL_LIST_BASE, &base);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(base, 7);
    EXPECT_EQ(mode, GL_MODELVIEW);
    // A caller that needs another blend function has to set it again after print.
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    // The list base stays with the shared context and SetUp does not reset it; left at 7, it would
    // offset later glCallLists calls.
    glListBase(0);
    glColor3f(1, 1, 1);
    // Long texts and bytes without glyphs draw without error.
    const std::string long_text(400, 'W');
    print(small_font, 0, 0, "%s\xe9\xff", long_text.c_str());
    // GL keeps an error until it is asked for, so one raised earlier in this context would also
    // surface here.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Display, FontFailuresAreReportedAndStopStartUp) {
    FONT f;
    try {
        f.init("missing.ttf", 12);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "FT_New_Face failed (there is probably a problem with your font file)");
    }
    TempDir empty;  // no Test.ttf here
    ::testing::internal::CaptureStderr();
    FONT saved_small = small_font;  // load_fonts writes the globals' heights only
    EXPECT_EQ(load_fonts(), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("FT_New_Face failed"),
              std::string::npos);
    small_font = saved_small;
}

TEST_F(Display, ResizeKeepsAViewportAndShowFrameSwaps) {
    resize_gl(640, 0);
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[2], 640);
    // A height of 0 must be raised to 1.
    EXPECT_EQ(vp[3], 1);
    // Puts the full viewport back, on which the positions used in the other tests depend.
    resize_gl(WINDOW_WIDTH, WINDOW_HEIGHT);
    EXPECT_EQ(show_frame(), 1);
}

}  // namespace
