// GL-free pieces of text rendering, kept apart so they are tested without a display:
// the cut and split of a formatted text into lines, and the glyph image built from a
// FreeType coverage bitmap.
#pragma once

#include <string>
#include <vector>

constexpr int TEXT_LIMIT = 255;  // characters of one print after formatting

// Lines of text split at every '\n' (a trailing '\n' gives a last, empty line), after
// cutting the text to TEXT_LIMIT characters; bytes 128-255 are dropped.
std::vector<std::string> text_lines(const char* text);

int next_power_of_two(int n);  // smallest power of two >= n, at least 1

// The W x H two-channel (luminance, alpha) image of a glyph whose coverage bitmap is
// w x r bytes, rows `pitch` bytes apart, top row first; texels outside the bitmap are 0.
std::vector<unsigned char> glyph_image(const unsigned char* bitmap, int w, int r, int pitch, int W,
                                       int H);

// Line spacing of a font of this height: height / 0.63 in single precision.
float line_height(float font_height);
