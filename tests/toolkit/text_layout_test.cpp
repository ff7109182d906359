// Text splitting, limits and glyph images (no GL).
#include "gui/toolkit/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(TextLines, SplitCutAndHighBytes) {
    struct Case {
        const char* text;
        Lines lines;
    };
    const Case cases[] = {
        {"A\nB", {"A", "B"}},           {"A\n", {"A", ""}}, {"\n\n", {"", "", ""}}, {"", {""}},
        {"caf\xe9 \x80ok", {"caf ok"}},
    };
    for (const Case& c : cases) EXPECT_EQ(text_lines(c.text), c.lines) << c.text;
    EXPECT_EQ(text_lines(nullptr), Lines{""});
    const std::string long_text(300, 'x');
    EXPECT_EQ(text_lines(long_text.c_str())[0].size(), static_cast<size_t>(TEXT_LIMIT));
}

TEST(GlyphImage, PowerOfTwoSidesAndTransparentPadding) {
    EXPECT_EQ(next_power_of_two(0), 1);
    EXPECT_EQ(next_power_of_two(1), 1);
    EXPECT_EQ(next_power_of_two(5), 8);
    EXPECT_EQ(next_power_of_two(9), 16);
    EXPECT_EQ(next_power_of_two(16), 16);

    // A 5 x 9 bitmap whose rows are 6 bytes apart, in an 8 x 16 texture.
    std::vector<unsigned char> bitmap(6 * 9);
    for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 6; ++i)
            bitmap[i + 6 * j] = static_cast<unsigned char>(i < 5 ? 10 * j + i + 1 : 0xEE);
    const std::vector<unsigned char> image = glyph_image(bitmap.data(), 5, 9, 6, 8, 16);
    ASSERT_EQ(image.size(), 2u * 8 * 16);
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 8; ++i) {
            const unsigned char want =
                (i < 5 && j < 9) ? static_cast<unsigned char>(10 * j + i + 1) : 0;
            ASSERT_EQ(image[2 * (i + 8 * j)], want) << i << "," << j;
            ASSERT_EQ(image[2 * (i + 8 * j) + 1], want) << i << "," << j;
        }
}

TEST(LineHeight, FontHeightOver063) {
    // 12 / 0.63 = 19.047619.
    EXPECT_FLOAT_EQ(line_height(12), 19.047619f);
    EXPECT_FLOAT_EQ(line_height(6), 9.5238095f);
}

}  // namespace
