// load_image: a picture file read with SDL_image and turned into what upload_texture
// expects: 24 bits per pixel, rows from the bottom of the picture to the top, pixels in
// red, green, blue byte order. Needs SDL but no window and no GL (toolkit_image).
//
// How a panel uses it: it does not; the texture bank calls it for every picture.
#pragma once

struct SDL_Surface;

// The converted surface (free it with SDL_FreeSurface), or nullptr after printing on
// standard error why not: "Unable to load ...", "Image is %d bpp and %d Bpp" (anything
// but 24-bit, 3 bytes per pixel), "Unrecognized image format", "Out of memory".
SDL_Surface* load_image(const char* path);
