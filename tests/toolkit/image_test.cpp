// load_image on small fixture pictures: row flip, channel order, refusals.
#include "gui/toolkit/image.h"

#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "temp_dir.h"

namespace {

// Writes 3 x 5 pictures into a temporary directory, reads them back with load_image and compares
// each colour byte. The writers and the checker share the same three colour functions, so a pixel
// in a wrong row, column or channel shows as a wrong number. A TempDir has to exist before a
// picture is written, because the file names are relative.
constexpr int W = 3, H = 5;  // odd row count: the middle row stays in place

// The colour of picture pixel (i, j), j counted from the top.
unsigned char red(int i, int j) { return static_cast<unsigned char>(10 * j + i); }
// Red lies in 0..42, green in 100..104 and blue in 200..202. The ranges do not meet, so swapped
// channels cannot pass by chance.
unsigned char green(int, int j) { return static_cast<unsigned char>(100 + j); }
unsigned char blue(int i, int) { return static_cast<unsigned char>(200 + i); }

void write_png(const char* file, cairo_format_t format) {
    cairo_surface_t* s = cairo_image_surface_create(format, W, H);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    // The stride counts bytes, so the row offset is added before the cast to 32-bit pixels.
    const int stride = cairo_image_surface_get_stride(s);
    for (int j = 0; j < H; ++j)
        for (int i = 0; i < W; ++i) {
            const uint32_t a = format == CAIRO_FORMAT_ARGB32 ? 0x80u : 0xFFu;
            const uint32_t px = a << 24 | red(i, j) << 16 | green(i, j) << 8 | blue(i, j);
            reinterpret_cast<uint32_t*>(data + stride * j)[i] = px;
        }
    cairo_surface_mark_dirty(s);
    ASSERT_EQ(cairo_surface_write_to_png(s, file), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);
}

// A 24-bit BMP, which SDL_image reads in B, G, R byte order.
void write_bmp(const char* file) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, W, H, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    ASSERT_NE(s, nullptr);
    for (int j = 0; j < H; ++j)
        for (int i = 0; i < W; ++i) {
            // Three pixels fill 9 bytes but SDL pads a row to 12, hence the pitch and not 3 * W.
            unsigned char* p = static_cast<unsigned char*>(s->pixels) + s->pitch * j + 3 * i;
            p[0] = blue(i, j);
            p[1] = green(i, j);
            p[2] = red(i, j);
        }
    ASSERT_EQ(SDL_SaveBMP(s, file), 0);
    SDL_FreeSurface(s);
}

// Rows bottom first, pixels R, G, B.
void expect_bottom_up_rgb(SDL_Surface* s) {
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, W);
    ASSERT_EQ(s->h, H);
    ASSERT_EQ(s->format->BytesPerPixel, 3);
    for (int row = 0; row < H; ++row)
        for (int i = 0; i < W; ++i) {
            const int j = H - 1 - row;
            const unsigned char* p =
                static_cast<unsigned char*>(s->pixels) + s->pitch * row + 3 * i;
            EXPECT_EQ(p[0], red(i, j)) << "row " << row << " pixel " << i;
            EXPECT_EQ(p[1], green(i, j)) << "row " << row << " pixel " << i;
            EXPECT_EQ(p[2], blue(i, j)) << "row " << row << " pixel " << i;
        }
}

TEST(LoadImage, Rgb24PngIsFlippedAndKeptInOrder) {
    TempDir dir;
    write_png("rgb.png", CAIRO_FORMAT_RGB24);
    SDL_Surface* s = load_image("rgb.png");
    expect_bottom_up_rgb(s);
    SDL_FreeSurface(s);
}

// The middle row has no partner to change places with, yet its bytes still need the B, G, R to R,
// G, B swap.
TEST(LoadImage, BgrBmpIsFlippedAndSwappedEveryRowIncludingTheMiddle) {
    TempDir dir;
    write_bmp("bgr.bmp");
    SDL_Surface* s = load_image("bgr.bmp");
    expect_bottom_up_rgb(s);
    SDL_FreeSurface(s);
}

TEST(LoadImage, RefusalsAreReportedOnStandardError) {
    TempDir dir;
    write_png("alpha.png", CAIRO_FORMAT_ARGB32);
    struct Case {
        const char* file;
        std::string message;
    };
    const Case cases[] = {{"alpha.png", "Image is 32 bpp and 4 Bpp"},
                          {"missing.png", "Unable to load missing.png: "}};
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(load_image(c.file), nullptr) << c.file;
        // rfind with position 0 matches only at the start, so the reason printed after the file
        // name is left open.
        EXPECT_EQ(::testing::internal::GetCapturedStderr().rfind(c.message, 0), 0u) << c.file;
    }
}

}  // namespace
