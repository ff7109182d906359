// Text splitting and glyph images for FONT, without GL.
#include "text_layout.h"

#include <cstring>

std::vector<std::string> text_lines(const char* text) {
    std::vector<std::string> lines(1);
    // The cut counts raw bytes, so newlines and dropped bytes also use up the limit; a null text
    // gives one empty line.
    const size_t n = text ? strnlen(text, TEXT_LIMIT) : 0;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n')
            lines.emplace_back();
        else if (c < 128)  // only codes 0-127 have glyphs (display lists)
            lines.back().push_back(static_cast<char>(c));
    }
    return lines;
}

int next_power_of_two(int n) {
    // Doubling from 1, n = 17 gives 32 and n = 16 stays 16. The bound at 2^30 keeps the shift from
    // overflowing, so a larger n yields 2^30.
    int p = 1;
    while (p < n && p < (1 << 30)) p <<= 1;
    return p;
}

std::vector<unsigned char> glyph_image(const unsigned char* bitmap, int w, int r, int pitch, int W,
                                       int H) {
    std::vector<unsigned char> image(2 * static_cast<size_t>(W) * static_cast<size_t>(H), 0);
    for (int j = 0; j < H && j < r; ++j) {
        for (int i = 0; i < W && i < w; ++i) {
            const unsigned char coverage = bitmap[i + pitch * j];
            const size_t at = 2 * (static_cast<size_t>(i) + static_cast<size_t>(W) * j);
            image[at] = coverage;      // luminance
            image[at + 1] = coverage;  // alpha
        }
    }
    return image;
}

float line_height(float font_height) { return font_height / 0.63f; }
