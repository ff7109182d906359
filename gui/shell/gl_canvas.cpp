#define NO_SDL_GLEXT
#include "gui/shell/gl_canvas.h"

#include <GL/gl.h>

#include "gui/shell/video.h"
#include "gui/toolkit/sprite.h"

void GlCanvas::colour(int r, int g, int b) {
    glColor3ub(static_cast<GLubyte>(r), static_cast<GLubyte>(g), static_cast<GLubyte>(b));
}

void GlCanvas::clip(const Area* areas, int count) {
    areas_ = count < 1 ? 1 : count > MOST_AREAS ? MOST_AREAS : count;
    for (int i = 0; i < areas_; ++i) clip_[i] = areas[i];
}

// Drawing twice over a pixel would blend the picture twice, hence disjoint areas.
template <class Draw>
void GlCanvas::in_each_area(const Area& covered, Draw draw) {
    if (areas_ == 1) {
        if (covered.overlaps(clip_[0])) draw();
        return;
    }
    for (int i = 0; i < areas_; ++i) {
        if (!covered.overlaps(clip_[i])) continue;
        scissor_(clip_[i]);
        draw();
    }
}

void GlCanvas::picture(SPRITE& widget) {
    in_each_area(sprite_area(widget), [&widget] { widget.draw(); });
}

void GlCanvas::text(FontSize font, float x, float y, const char* text) {
    in_each_area(text_area(font, x, y, text), [=] { print_scaled(font, x, y, text); });
}

// print places text in viewport pixels. When the viewport is the stretched window rather
// than the 800 x 625 rack, the position and the glyphs are scaled by the same ratio, so
// the text stays with the pictures.
void GlCanvas::print_scaled(FontSize font, float x, float y, const char* text) {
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
