#define NO_SDL_GLEXT
#include "gui/shell/gl_canvas.h"

#include <GL/gl.h>

#include "gui/shell/video.h"
#include "gui/toolkit/sprite.h"

void GL_CANVAS::colour(int r, int g, int b) {
    glColor3ub(static_cast<GLubyte>(r), static_cast<GLubyte>(g), static_cast<GLubyte>(b));
}

void GL_CANVAS::picture(SPRITE& widget) {
    if (sprite_area(widget).overlaps(clip_)) widget.draw();
}

// print places text in viewport pixels. When the viewport is the stretched window rather
// than the 800 x 625 rack, the position and the glyphs are scaled by the same ratio, so
// the text stays with the pictures.
void GL_CANVAS::text(FontSize font, float x, float y, const char* text) {
    if (!text_area(font, x, y, text).overlaps(clip_)) return;
    const FONT& f = font == FontSize::Large ? large_font : small_font;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float sx = static_cast<float>(viewport[2]) / WINDOW_WIDTH;
    const float sy = static_cast<float>(viewport[3]) / WINDOW_HEIGHT;
    if (sx == 1.0f && sy == 1.0f) {
        print(f, x, y, "%s", text);
        return;
    }
    glPushMatrix();
    glLoadIdentity();
    glScalef(sx, sy, 1.0f);
    print(f, x * sx, y * sy, "%s", text);
    glPopMatrix();
}
