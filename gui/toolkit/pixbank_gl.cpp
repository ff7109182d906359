// The GL side of the texture bank: the real picture loader and the texture upload.
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>

#include <initializer_list>

#include "image.h"
#include "pixbank.h"

PIXBANK::PIXBANK(const char* path) : PIXBANK(path, gl_picture_loader) {}

int gl_picture_loader(const char* file, unsigned texture, int* width, int* height) {
    SDL_Surface* s = load_image(file);
    if (!s) return -1;
    upload_texture(s, texture);
    *width = s->w;
    *height = s->h;
    SDL_FreeSurface(s);
    return 0;
}

namespace {

// The unpack alignment that matches the surface's row length: SDL pads rows to 4 bytes.
int row_alignment(const SDL_Surface* s) {
    const int packed = s->w * 3;
    for (int a : {8, 4, 2})
        if (s->pitch == (packed + a - 1) / a * a) return a;
    return 1;
}

}  // namespace

// GLU scales sides that are not powers of two; no filters are set, so GL's defaults
// (GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR) apply.
void upload_texture(SDL_Surface* surface, unsigned texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, row_alignment(surface));
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, surface->w, surface->h, GL_RGB, GL_UNSIGNED_BYTE,
                      surface->pixels);
    glPopClientAttrib();
}
