#define NO_SDL_GLEXT
#include "gui/shell/gl_canvas.h"

#include <GL/gl.h>

#include "gui/shell/video.h"
#include "gui/toolkit/sprite.h"

void GL_CANVAS::colour(int r, int g, int b) {
    glColor3ub(static_cast<GLubyte>(r), static_cast<GLubyte>(g), static_cast<GLubyte>(b));
}

void GL_CANVAS::picture(SPRITE& widget) { widget.draw(); }

void GL_CANVAS::text(FontSize font, float x, float y, const char* text) {
    print(font == FontSize::Large ? large_font : small_font, x, y, "%s", text);
}
