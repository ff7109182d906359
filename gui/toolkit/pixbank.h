// PIXBANK: the texture bank. Every picture of synthdesk is an OpenGL texture known by
// name; entry i is uploaded into texture object i (no names are generated, so the bank
// is built before anything else creates textures).
//
// Archive index ("OPENGL.TXP"): two ignored tokens, then entries NAME FILE KIND, ended
// by the token END. Only KIND "SIMPLEPART" loads a picture (24-bit RGB or BGR).
//
// How a panel uses it: nothing directly. Sprites look their picture up by `name` in the
// global texture_bank when drawn; the layout reader resolves masks with lookup().
// Video setup creates the bank: texture_bank = new PIXBANK("OPENGL.TXP").
//
// Robustness: a token longer than 59 characters is cut to 59 and its rest skipped; the
// physical end of the file ends the archive; entries beyond MAX_PICTURES are refused
// with a message on standard error. The reader is GL-free (toolkit_core): pictures are
// loaded through a PictureLoader, the real one (load_image + upload_texture) being set
// by the PIXBANK(path) constructor of toolkit_gl.
#pragma once

#include <cstdio>

#include "object.h"

constexpr int MAX_PICTURES = 400;  // entries of the bank
constexpr int ARCHIVE_TOKEN = 59;  // longest archive token kept, in characters

// Loads the picture file into texture object `texture`; stores its size and returns 0,
// or returns a negative value after printing why it failed.
using PictureLoader = int (*)(const char* file, unsigned texture, int* width, int* height);

class PIXBANK {
  public:
    PIXBANK();                           // empty bank, no loader
    explicit PIXBANK(const char* path);  // GL (toolkit_gl): real loader, then read_archive
    PIXBANK(const char* path, PictureLoader loader);  // any loader, then read_archive

    // Reads the archive at path and loads its pictures; exits with -1 if it cannot be opened.
    void read_archive(const char* path);
    void read_archive_file(FILE* file);  // the same from an open file (not closed here)
    // Loads FILE under NAME into the next entry: the index of the last entry, negative
    // on failure. A NAME already held loads nothing.
    int load_picture(const char* file, const char* name);
    int lookup(const char* name) const;  // first entry of that name; 0 if none

    const char* name_of(int index) const;  // "" for an index outside the bank

    unsigned textures[MAX_PICTURES];      // GL texture object of each entry: 0..399
    int widths[MAX_PICTURES];             // picture width in pixels, as read from its file
    int heights[MAX_PICTURES];            // picture height in pixels
    char names[MAX_PICTURES][NAME_SIZE];  // entry names
    int count = 0;                        // entries in use
    PictureLoader loader = nullptr;       // how pictures are read and uploaded

  private:
    int find(const char* name) const;  // index of that name, -1 if none
};

extern PIXBANK* texture_bank;  // the program's bank; null until video setup builds it

// toolkit_gl: the real PictureLoader (load_image, then upload_texture).
int gl_picture_loader(const char* file, unsigned texture, int* width, int* height);

// toolkit_gl: the texture and its mipmap chain from a 24-bit RGB surface (rows bottom
// first, as load_image returns it). Needs the GL context.
struct SDL_Surface;
void upload_texture(SDL_Surface* surface, unsigned texture);
