// load_image: SDL_image decoding, then rows bottom first and pixels in R, G, B order.
#include "image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data_file.h"

namespace {

// Reverses the row order, and swaps the first and third byte of every pixel when the
// surface is B, G, R in memory (red shift 16, green shift 8).
void flip_rows(SDL_Surface* s, bool swap_channels, unsigned char* row) {
    unsigned char* pixels = static_cast<unsigned char*>(s->pixels);
    const size_t pitch = s->pitch;
    for (int i = 0; i < s->h / 2; ++i) {
        unsigned char* a = pixels + pitch * i;
        unsigned char* b = pixels + pitch * (s->h - 1 - i);
        std::memcpy(row, a, pitch);
        std::memcpy(a, b, pitch);
        std::memcpy(b, row, pitch);
    }
    if (!swap_channels) return;
    for (int j = 0; j < s->h; ++j) {
        unsigned char* p = pixels + pitch * j;
        for (int i = 0; i < s->w; ++i, p += 3) {
            const unsigned char t = p[0];
            p[0] = p[2];
            p[2] = t;
        }
    }
}

}  // namespace

SDL_Surface* load_image(const char* path) {
    // Read whole first, as every data file is: a FIFO or a device is refused, not waited on.
    std::string bytes, why;
    if (!read_data_file(path, kMaxPictureBytes, "a picture", &bytes, &why)) {
        std::fprintf(stderr, "Unable to load %s: %s\n", path, why.c_str());
        return nullptr;
    }
    SDL_Surface* s =
        IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!s) {
        std::fprintf(stderr, "Unable to load %s: %s\n", path, SDL_GetError());
        return nullptr;
    }
    const SDL_PixelFormat* f = s->format;
    if (f->BitsPerPixel != 24 || f->BytesPerPixel != 3) {
        std::fprintf(stderr, "Image is %d bpp and %d Bpp", f->BitsPerPixel, f->BytesPerPixel);
        SDL_FreeSurface(s);
        return nullptr;
    }
    bool swap;
    if (f->Rshift == 16 && f->Gshift == 8)
        swap = true;  // B, G, R in memory
    else if (f->Bshift == 16 && f->Gshift == 8)
        swap = false;  // R, G, B in memory
    else {
        std::fprintf(stderr, "Unrecognized image format");
        SDL_FreeSurface(s);
        return nullptr;
    }
    unsigned char* row = static_cast<unsigned char*>(std::malloc(s->pitch > 0 ? s->pitch : 1));
    if (!row) {
        std::fprintf(stderr, "Out of memory\n");
        SDL_FreeSurface(s);
        return nullptr;
    }
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    flip_rows(s, swap, row);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    std::free(row);
    return s;
}
