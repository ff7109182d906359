// Window, GL state, base projection, texture bank, fonts, frame presentation and quit.
#define NO_SDL_GLEXT
#include "video.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "gui/toolkit/data_path.h"

int video_flags = 0;
SDL_Surface* screen = nullptr;
FONT small_font;
FONT large_font;

namespace {

// What to try, after SDL's own complaint.
constexpr const char* NO_VIDEO_HINT =
    "synthdesk could not start the display's video: check DISPLAY (e.g. DISPLAY=:0), or play the "
    "rack in this terminal with synthterm.\n";
constexpr const char* NO_GL_WINDOW_HINT =
    "synthdesk could not open its OpenGL window: check that OpenGL works on this display "
    "(glxinfo -B), or play the rack in this terminal with synthterm.\n";

constexpr Uint32 REPORT_INTERVAL_MS = 5000;  // frames-per-second caption period
int frames = 0;                              // frames shown since the last report
Uint32 last_report = 0;                      // SDL clock at the last report

}  // namespace

// Each step needs the one before it: GL calls have no context until SDL_SetVideoMode succeeds, and
// the textures and glyph lists are made in that context. A failed SDL step prints its reason and
// returns 0 without calling SDL_Quit, which is left to the caller.
int init_video() {
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "Video initialization failed: %s\n", SDL_GetError());
        std::fputs(NO_VIDEO_HINT, stderr);
        return 0;
    }
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (!info) {
        std::fprintf(stderr, "Video query failed: %s\n", SDL_GetError());
        std::fputs(NO_VIDEO_HINT, stderr);
        return 0;
    }
    video_flags = SDL_OPENGL | SDL_HWSURFACE | SDL_ASYNCBLIT | SDL_RESIZABLE | SDL_HWPALETTE;
    if (info->blit_hw) video_flags |= SDL_HWACCEL;
    // Has to come before SDL_SetVideoMode, which uses the GL attributes when it creates the
    // context.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    screen = SDL_SetVideoMode(WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_BPP, video_flags);
    if (!screen) {
        std::fprintf(stderr, "Video mode set failed: %s\n", SDL_GetError());
        std::fputs(NO_GL_WINDOW_HINT, stderr);
        return 0;
    }
    init_gl();
    resize_gl(WINDOW_WIDTH, WINDOW_HEIGHT);
    return load_textures() && load_fonts();
}

int load_textures() {
    std::printf("PIXBANK - Loading all textures\n");
    const std::string archive = data_path("OPENGL.TXP");
    texture_bank = new PIXBANK(archive.c_str());
    return 1;
}

// A font that cannot be loaded stops start-up like the other video failures: the
// message names the file and FreeType's complaint, and init_video returns 0.
int load_fonts() {
    std::printf("FreeType - Loading all Fonts\n");
    // Only std::runtime_error is turned into a 0 here; FONT::init throws it for each FreeType
    // failure it checks.
    try {
        const std::string font = data_path("Test.ttf");
        small_font.init(font.c_str(), 6);
        large_font.init(font.c_str(), 12);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "Font [Test.ttf] could not be loaded: %s\n", e.what());
        return 0;
    }
    return 1;
}

int init_gl() {
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    // With GL_LEQUAL a later quad at the same depth as an earlier one still shows, so flat drawing
    // layers by order; GL's default, GL_LESS, would reject it.
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    return 1;
}

int resize_gl(int width, int height) {
    // Keeps the aspect division from dividing by zero; 800 x 625 gives 1.28.
    if (height == 0) height = 1;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    gluPerspective(45.0, aspect, 0.1f, 100.0);
    // Leaves modelview as the current matrix mode, so later transforms do not alter the
    // projection.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return 1;
}

int show_frame() {
    SDL_GL_SwapBuffers();
    return count_frame();
}

int count_frame() {
    ++frames;
    const Uint32 now = SDL_GetTicks();
    // Checked only when a frame is shown, so after an idle spell the period can be far longer than
    // 5 s. The rate therefore divides by the time really passed: 300 frames in 6000 ms give 50
    // FPS. The unsigned difference stays right when the SDL clock wraps past zero.
    if (now - last_report >= REPORT_INTERVAL_MS) {
        const float seconds = static_cast<float>(now - last_report) / 1000.0f;
        const float rate = static_cast<float>(frames) / seconds;
        char caption[128];
        std::snprintf(caption, sizeof caption, "%d frames in %g seconds = %g FPS\n", frames,
                      seconds, rate);
        SDL_WM_SetCaption(caption, nullptr);
        last_report = now;
        frames = 0;
    }
    return 1;
}

void quit_program(int status) {
    // SDL goes down first because std::exit does not return; it does not destroy the callers'
    // local objects either.
    SDL_Quit();
    std::exit(status);
}
