// FONT: text drawn with OpenGL from 128 glyphs (character codes 0 to 127) that FreeType
// renders once at init: one texture and one display list per glyph.
//
// How a panel uses it: video setup loads small_font (size 6) and large_font (size 12)
// from "Test.ttf" (gui/shell/video.h). A panel sets the colour, then
//   print(large_font, x, 625 - y, "%6d", value);
// Positions count y upward from the bottom edge of the window (widget row y -> 625 - y);
// (x, y) is the start of the first line's baseline; each '\n' starts a new line
// height / 0.63 pixels lower. Texts are cut to 255 characters after formatting, and
// bytes 128 to 255 (no glyph) are skipped. print restores enables, colour, matrix mode
// and list base, and leaves the blend function at SRC_ALPHA, ONE_MINUS_SRC_ALPHA.
//
// Needs the GL context (toolkit_gl); the text splitting and glyph-image helpers are
// GL-free (text_layout.h).
#pragma once

#include <stdexcept>

struct FT_FaceRec_;  // FreeType's face record (FT_Face points to it)

class FONT {
  public:
    // Loads the face at path with size points at 96 dpi and builds the 128 glyphs.
    // Throws std::runtime_error("FT_Init_FreeType failed"), ("FT_New_Face failed (there
    // is probably a problem with your font file)"), ("FT_Load_Glyph failed") or
    // ("FT_Get_Glyph failed").
    void init(const char* path, unsigned size);

    float height = 0;              // the size loaded, in points; line spacing derives from it
    unsigned* textures = nullptr;  // 128 GL texture names, one per character code
    unsigned list_base = 0;        // list_base + k draws character code k
};

constexpr int FONT_GLYPHS = 128;  // character codes with a glyph

// Builds glyph `code` of face into texture textures[code] and display list
// list_base + code. Throws as init does.
void make_glyph(FT_FaceRec_* face, unsigned char code, unsigned list_base,
                const unsigned* textures);

// Formats the text (printf rules) and draws it line by line; a null format draws nothing.
void print(const FONT& font, float x, float y, const char* fmt, ...)
    __attribute__((format(printf, 4, 5)));

void push_screen_projection();  // pixel projection of the viewport, origin bottom-left
void pop_screen_projection();
