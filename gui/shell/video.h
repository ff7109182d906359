// Video and GL setup of synthdesk: the SDL 1.2 window with its OpenGL context, the fixed
// GL state and base projection, the texture bank and the two fonts, frame presentation
// with a frames-per-second caption, and the quit routine.
//
// How the rest uses it: start-up calls init_video() (0 on failure: print
// "Erreur d'initialisatio du video\n" and exit -1); the main loop draws between
// begin_2d(0, 0, 800, 625) and end_2d() (gui/toolkit/sprite.h) and then calls
// show_frame(); pointer input reopens the mode at a resize with video_flags and calls
// resize_gl(), toggles full screen on `screen`, and quits with quit_program(status).
#pragma once

#include "gui/toolkit/font.h"
#include "gui/toolkit/pixbank.h"

struct SDL_Surface;

constexpr int WINDOW_WIDTH = 800;  // the layout's window size in pixels
constexpr int WINDOW_HEIGHT = 625;
constexpr int WINDOW_BPP = 16;  // bits per pixel asked of SDL

extern int video_flags;      // flags the window was opened with (kept for resizes)
extern SDL_Surface* screen;  // the window surface; replaced at each resize
extern FONT small_font;      // "Test.ttf" at size 6
extern FONT large_font;      // "Test.ttf" at size 12

int init_video();                      // 1 when window, GL, textures and fonts are ready
int init_gl();                         // fixed GL state; returns 1
int resize_gl(int width, int height);  // viewport and perspective; returns 1
int show_frame();                      // swaps buffers, then count_frame; returns 1
int count_frame();  // one frame shown (however): FPS caption every 5 s; returns 1
[[noreturn]] void quit_program(int status);  // shuts SDL down and exits

// Steps of init_video after the window is open, each returning 1 or 0 (tests use them).
int load_textures();  // texture_bank from "OPENGL.TXP" (exits -1 if it is missing)
int load_fonts();     // small_font and large_font from "Test.ttf"; prints a failure
