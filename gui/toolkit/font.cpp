// FONT: FreeType glyphs into textures and display lists; print draws lines of them.
#include "font.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "data_file.h"
#include "text_layout.h"

namespace {

// Frees the FreeType library and face on every exit path of init.
struct FreeTypeSession {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face belongs to the library, so it is released first.
    ~FreeTypeSession() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

struct GlyphGuard {  // releases the copied glyph
    FT_Glyph glyph = nullptr;
    // FT_Glyph_To_Bitmap in make_glyph swaps the pointer for the bitmap glyph, so this frees
    // whichever glyph is held at the time, also when an exception leaves make_glyph.
    ~GlyphGuard() {
        if (glyph) FT_Done_Glyph(glyph);
    }
};

void upload_glyph(unsigned texture, const std::vector<unsigned char>& image, int W, int H) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // rows of 2 W bytes, W may be 1
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, W, H, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
                 image.data());
    glPopClientAttrib();
}

}  // namespace

void FONT::init(const char* path, unsigned size) {
    if (!textures) textures = new unsigned[FONT_GLYPHS]();
    height = static_cast<float>(size);
    // Read whole first, as every data file is: FreeType would open a FIFO and wait, or
    // read an endless device for ever. The face reads from these bytes until it is done.
    constexpr const char* kNoFace =
        "FT_New_Face failed (there is probably a problem with your font file)";
    std::string bytes, why;
    if (!read_data_file(path, kMaxFontBytes, "a font", &bytes, &why))
        throw std::runtime_error(kNoFace);
    FreeTypeSession ft;
    if (FT_Init_FreeType(&ft.library)) throw std::runtime_error("FT_Init_FreeType failed");
    if (FT_New_Memory_Face(ft.library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                           static_cast<FT_Long>(bytes.size()), 0, &ft.face))
        throw std::runtime_error(kNoFace);
    // size points in 26.6 fixed point at 96 dpi: a 12-point em is 16 pixels.
    FT_Set_Char_Size(ft.face, size * 64, size * 64, 96, 96);
    list_base = glGenLists(FONT_GLYPHS);
    glGenTextures(FONT_GLYPHS, textures);
    for (int k = 0; k < FONT_GLYPHS; ++k)
        make_glyph(ft.face, static_cast<unsigned char>(k), list_base, textures);
}

void make_glyph(FT_FaceRec_* face, unsigned char code, unsigned list_base,
                const unsigned* textures) {
    // A character the font lacks gets index 0, the font's missing-glyph shape, and does not throw
    // by itself.
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_DEFAULT))
        throw std::runtime_error("FT_Load_Glyph failed");
    GlyphGuard g;
    if (FT_Get_Glyph(face->glyph, &g.glyph)) throw std::runtime_error("FT_Get_Glyph failed");
    if (FT_Glyph_To_Bitmap(&g.glyph, FT_RENDER_MODE_NORMAL, nullptr, 1))
        throw std::runtime_error("FT_Glyph_To_Bitmap failed");
    const FT_BitmapGlyph bg = reinterpret_cast<FT_BitmapGlyph>(g.glyph);
    const FT_Bitmap& bitmap = bg->bitmap;
    const int w = static_cast<int>(bitmap.width), r = static_cast<int>(bitmap.rows);
    const int W = next_power_of_two(w), H = next_power_of_two(r);
    const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    upload_glyph(textures[code], glyph_image(bitmap.buffer, w, r, pitch, W, H), W, H);

    // The quad shows only the filled part of the padded texture: a 10 x 13 glyph in a 16 x 16
    // texture gives s = 0.625 and t = 0.8125.
    const float s = static_cast<float>(w) / W, t = static_cast<float>(r) / H;
    glNewList(list_base + code, GL_COMPILE);
    glBindTexture(GL_TEXTURE_2D, textures[code]);
    glPushMatrix();
    glTranslatef(static_cast<float>(bg->left), 0, 0);
    // Sets the bitmap's lower edge against the baseline: top 10 with 13 rows gives -3, a descender
    // below the line.
    glTranslatef(0, static_cast<float>(bg->top - r), 0);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, static_cast<float>(r));
    glTexCoord2f(0, t);
    glVertex2f(0, 0);
    glTexCoord2f(s, t);
    glVertex2f(static_cast<float>(w), 0);
    glTexCoord2f(s, 0);
    glVertex2f(static_cast<float>(w), static_cast<float>(r));
    glEnd();
    glPopMatrix();
    // Comes after glPopMatrix so that it outlasts the list and places the next character; an
    // advance of 650 becomes 10 pixels, the fraction dropped.
    glTranslatef(static_cast<float>(face->glyph->advance.x >> 6), 0, 0);  // 26.6 to pixels
    glEndList();
}

void push_screen_projection() {
    glPushAttrib(GL_TRANSFORM_BIT);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // For a viewport at 0,0 one unit is one window pixel, with y counted up from the bottom.
    gluOrtho2D(viewport[0], viewport[2], viewport[1], viewport[3]);
    // Restores the matrix mode only; the new projection stays in force until
    // pop_screen_projection.
    glPopAttrib();
}

void pop_screen_projection() {
    glPushAttrib(GL_TRANSFORM_BIT);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

void print(const FONT& font, float x, float y, const char* fmt, ...) {
    if (!fmt) return;  // no text: nothing drawn, no state touched
    char text[TEXT_LIMIT + 1];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);  // cut to 255 characters
    va_end(args);
    const std::vector<std::string> lines = text_lines(text);
    const float spacing = line_height(font.height);

    push_screen_projection();
    glPushAttrib(GL_LIST_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT | GL_TRANSFORM_BIT);
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // glCallLists adds this base to each byte, so the text's character codes select the lists
    // directly.
    glListBase(font.list_base);
    float modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    for (size_t i = 0; i < lines.size(); ++i) {
        glPushMatrix();
        glLoadIdentity();
        glTranslatef(x, y - spacing * static_cast<float>(i), 0);
        // Multiplied after the translation, the caller's modelview turns or scales the glyphs
        // about the line's start, while x and y themselves stay in window pixels.
        glMultMatrixf(modelview);
        if (!lines[i].empty())
            glCallLists(static_cast<GLsizei>(lines[i].size()), GL_UNSIGNED_BYTE, lines[i].data());
        glPopMatrix();
    }
    glPopAttrib();
    pop_screen_projection();
}
