// Sprite drawing and the 2-D frame (OpenGL 1.1 immediate mode).
#include <GL/gl.h>

#include "pixbank.h"
#include "sprite.h"

void begin_2d(int left, int top, int right, int bottom) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(left, right, bottom, top, 0, 1);  // y runs from the top edge down
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void end_2d() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// Corners before rotation, in order: (-b, a) (b, a) (b, -a) (-b, -a), with texture
// coordinates (0,0) (0,1) (1,1) (1,0).
void draw_quad(unsigned texture, float x, float y, float z, float rx, float ry, float rz, float a,
               float b) {
    glPushMatrix();
    glTranslatef(x, y, z);
    glRotatef(rx, 1, 0, 0);
    glRotatef(ry, 0, 1, 0);
    glRotatef(rz, 0, 0, 1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-b, a);
    glTexCoord2f(0, 1);
    glVertex2f(b, a);
    glTexCoord2f(1, 1);
    glVertex2f(b, -a);
    glTexCoord2f(1, 0);
    glVertex2f(-b, -a);
    glEnd();
    glPopMatrix();
}

namespace {

unsigned texture_of(const char* name) {
    return texture_bank ? texture_bank->textures[texture_bank->lookup(name)] : 0;
}

unsigned texture_at(int index) {
    return texture_bank && index >= 0 && index < MAX_PICTURES ? texture_bank->textures[index] : 0;
}

}  // namespace

// a = -width and b = height with a turn of angle + 270 degrees show the picture upright
// (its rows are stored bottom first) over 2 width x 2 height pixels centred on (X, Y).
int SPRITE::draw() {
    update();
    changed = 0;
    last_x = trunc_to_int(x);
    last_y = trunc_to_int(y);
    const float X = static_cast<float>(last_x), Y = static_cast<float>(last_y);
    const float turn = static_cast<float>(angle) + 270.0f;
    if (mask == 0) {
        draw_quad(texture_of(name), X, Y, z, 0, 0, turn, -width, height);
        return 0;
    }
    // The mask multiplies the screen (white keeps, black clears), the picture is added.
    // The drawing colour tints the picture only: a tinted mask would darken the
    // background around a dimmed knob.
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glEnable(GL_BLEND);
    glColor3f(1.0f, 1.0f, 1.0f);
    draw_quad(texture_at(mask), X, Y, z, 0, 0, turn, -width, height);
    glColor4fv(colour);
    glBlendFunc(GL_ONE, GL_ONE);
    draw_quad(texture_of(name), X, Y, z, 0, 0, turn, -width, height);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    return 0;
}
