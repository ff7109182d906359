#include "gui/shell/window_actions.h"

#include <SDL.h>

#include <cstdio>

#include "gui/panels/panel_list.h"
#include "gui/shell/video.h"

namespace {

void sdl_show_cursor(int on) { SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE); }
void sdl_warp(int x, int y) { SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y)); }
void sdl_toggle_full_screen() { SDL_WM_ToggleFullScreen(screen); }
int sdl_resize(int width, int height) {
    SDL_Surface* s = SDL_SetVideoMode(width, height, WINDOW_BPP, static_cast<Uint32>(video_flags));
    if (s == nullptr) return 0;
    screen = s;
    resize_gl(width, height);
    return 1;
}
void dump_all_layouts() {
    for (INSTRUMENT_GUI* p : panels) p->dump_layout();
    std::fflush(stdout);
}

}  // namespace

InputActions window_actions() {
    return {sdl_show_cursor,        sdl_warp,   quit_program,
            sdl_toggle_full_screen, sdl_resize, dump_all_layouts};
}
