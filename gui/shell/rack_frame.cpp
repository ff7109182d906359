// The off-screen rack: a framebuffer object with one texture, drawn to the window as one
// stretched quad. GL 3.0 framebuffer objects or the EXT extension, looked up at run time.
#define NO_SDL_GLEXT
#include "gui/shell/rack_frame.h"

#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gui/shell/sub_present.h"
#include "gui/shell/video.h"
#include "gui/shell/window_view.h"
#include "gui/toolkit/sprite.h"

namespace {

constexpr int TEXTURE_SIZE = 1024;  // power of two holding 800 x 625, for any GL

struct FboCalls {
    PFNGLGENFRAMEBUFFERSPROC gen = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bind = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC attach = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC status = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blit = nullptr;  // GL 3.0 / ARB only; else a textured quad
};
FboCalls fbo_calls;
GLuint rack_fbo = 0;
GLuint rack_texture = 0;
bool kept = false;
bool dirty_back_buffer = false;

// A box of pixels, rows counted up from the bottom (GL's way).
struct Box {
    int x, y, width, height;
};
bool sub_present = false;  // parts of the back buffer can be shown (sub_present.h)
bool whole_next = true;    // the window may not hold the rack: show all of it
int shown_width = 0;       // the window's size at the last whole frame
int shown_height = 0;
std::vector<Box> drawn;         // rack pixels drawn since the last frame shown
std::vector<Box> window_boxes;  // the same in window pixels, at the frame
int whole_frames = 0;           // frames shown by a swap, for the test switch's report
int partial_frames = 0;         // frames shown by copying boxes

bool switch_on(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && std::strcmp(v, "1") == 0;
}

bool has_extension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return all != nullptr && std::strstr(all, name) != nullptr;
}

template <class F>
F lookup(const char* core, const char* ext, bool core_ok) {
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(core_ok ? core : ext));
}

// Core names from GL 3.0 or ARB_framebuffer_object; the EXT names otherwise.
bool load_fbo_calls() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const bool core = (version != nullptr && std::atoi(version) >= 3) ||
                      has_extension("GL_ARB_framebuffer_object");
    if (!core && !has_extension("GL_EXT_framebuffer_object")) return false;
    fbo_calls.gen =
        lookup<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers", "glGenFramebuffersEXT", core);
    fbo_calls.bind =
        lookup<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer", "glBindFramebufferEXT", core);
    fbo_calls.attach = lookup<PFNGLFRAMEBUFFERTEXTURE2DPROC>("glFramebufferTexture2D",
                                                             "glFramebufferTexture2DEXT", core);
    fbo_calls.status = lookup<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus",
                                                               "glCheckFramebufferStatusEXT", core);
    if (core) fbo_calls.blit = lookup<PFNGLBLITFRAMEBUFFERPROC>("glBlitFramebuffer", "", core);
    return fbo_calls.gen && fbo_calls.bind && fbo_calls.attach && fbo_calls.status;
}

bool make_rack() {
    glGenTextures(1, &rack_texture);
    glBindTexture(GL_TEXTURE_2D, rack_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // BGRA bytes, as most windows hold them: drivers can then copy the rack to the
    // window without converting each pixel.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, TEXTURE_SIZE, TEXTURE_SIZE, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    fbo_calls.gen(1, &rack_fbo);
    fbo_calls.bind(GL_FRAMEBUFFER, rack_fbo);
    fbo_calls.attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rack_texture, 0);
    const bool complete = fbo_calls.status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) glClear(GL_COLOR_BUFFER_BIT);
    fbo_calls.bind(GL_FRAMEBUFFER, 0);
    return complete;
}

// The window's own back buffer in layout units: the 2-D frame stretches over it.
void use_window() { glViewport(0, 0, window_view.width, window_view.height); }

// The rack texture as one quad over the whole window; texture row 0 is the bottom row.
void draw_rack_texture() {
    const float s = static_cast<float>(WINDOW_WIDTH) / TEXTURE_SIZE;
    const float t = static_cast<float>(WINDOW_HEIGHT) / TEXTURE_SIZE;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT | GL_TRANSFORM_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, rack_texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2f(0, 0);
    glTexCoord2f(s, 0), glVertex2f(1, 0);
    glTexCoord2f(s, t), glVertex2f(1, 1);
    glTexCoord2f(0, t), glVertex2f(0, 1);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

// A blit copies the rack without running it through the texturing stage: software
// drivers copy rows when the sizes match. Nearest at 1:1 keeps pixels exact.
void blit_rack() {
    const bool same = window_view.width == WINDOW_WIDTH && window_view.height == WINDOW_HEIGHT;
    fbo_calls.bind(GL_READ_FRAMEBUFFER, rack_fbo);
    fbo_calls.blit(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, 0, 0, window_view.width, window_view.height,
                   GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    fbo_calls.bind(GL_READ_FRAMEBUFFER, 0);
}

void rack_to_window() {
    if (fbo_calls.blit != nullptr) {
        blit_rack();
    } else {
        draw_rack_texture();
    }
}

// The window pixels that show rack box b. Stretched, a window pixel blends the two
// rack pixels nearest its centre, so one more pixel on each side can show a change.
Box window_box(const Box& b) {
    const int w = window_view.width, h = window_view.height;
    if (w == WINDOW_WIDTH && h == WINDOW_HEIGHT) return b;
    const int x0 = std::max(window_view.window_x(b.x) - 1, 0);
    const int x1 = std::min(window_view.window_x(b.x + b.width) + 2, w);
    const int y0 = std::max(window_view.window_y(b.y) - 1, 0);
    const int y1 = std::min(window_view.window_y(b.y + b.height) + 2, h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Each copy to the window waits for the display server; copying a few unchanged pixels
// costs less than one more copy, so boxes close together go as one (the rack holds
// every pixel of it).
constexpr int MERGE_SLACK = 16384;  // pixels of the joined box beyond those of the two

Box bounding(const Box& a, const Box& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width),
              y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

int pixels(const Box& b) { return b.width * b.height; }

void merge_close_boxes(std::vector<Box>& boxes) {
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box joined = bounding(boxes[i], boxes[j]);
            if (pixels(joined) > pixels(boxes[i]) + pixels(boxes[j]) + MERGE_SLACK) continue;
            boxes[i] = joined;
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
            j = i;  // the grown box may now reach the ones already passed
        }
    }
}

// Only the boxes drawn since the last frame go to the back buffer, each then copied to
// the window. Outside them the window already shows the rack, and the back buffer
// outside them is never shown. Scissored, the stretched rack is sampled exactly as in a
// whole frame, so the boxes join their surroundings without a seam.
void present_boxes() {
    const bool same = window_view.width == WINDOW_WIDTH && window_view.height == WINDOW_HEIGHT;
    window_boxes.clear();
    for (const Box& b : drawn) window_boxes.push_back(window_box(b));
    merge_close_boxes(window_boxes);
    if (same && fbo_calls.blit != nullptr) {
        fbo_calls.bind(GL_READ_FRAMEBUFFER, rack_fbo);
        for (const Box& b : window_boxes)
            fbo_calls.blit(b.x, b.y, b.x + b.width, b.y + b.height, b.x, b.y, b.x + b.width,
                           b.y + b.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        fbo_calls.bind(GL_READ_FRAMEBUFFER, 0);
    } else {
        glEnable(GL_SCISSOR_TEST);
        for (const Box& b : window_boxes) {
            glScissor(b.x, b.y, b.width, b.height);
            rack_to_window();
        }
        glDisable(GL_SCISSOR_TEST);
    }
    for (const Box& b : window_boxes) present_sub_area(b.x, b.y, b.width, b.height);
}

// Tells a test which way its frames went.
void report_frames() {
    std::printf("Frames shown: %d whole, %d partial\n", whole_frames, partial_frames);
}

// What a page-flipping driver may leave behind, made visible.
void dirty_the_back_buffer() {
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
}

}  // namespace

bool init_rack_frame() {
    dirty_back_buffer = switch_on("SYNTHDESK_DIRTY_BACK_BUFFER");
    if (dirty_back_buffer) std::atexit(report_frames);
    kept = !switch_on("SYNTHDESK_WHOLE_REDRAW") && load_fbo_calls() && make_rack();
    sub_present = kept && !switch_on("SYNTHDESK_WHOLE_PRESENT") && init_sub_present();
    drawn.reserve(16);
    window_boxes.reserve(16);
    return kept;
}

bool rack_is_kept() { return kept; }

void show_whole_rack() { whole_next = true; }

void begin_rack() {
    if (kept) {
        fbo_calls.bind(GL_FRAMEBUFFER, rack_fbo);
        glViewport(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT);
    } else {
        use_window();
        // Whatever a band leaves uncovered is black, not old; no stale depth hides a picture.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_SCISSOR_TEST);
    begin_2d(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT);
}

namespace {

// Scissor boxes count rows up from the bottom of the target, in its own pixels.
Box target_box(const Area& a) {
    const int left = static_cast<int>(std::floor(a.left)),
              right = static_cast<int>(std::ceil(a.right));
    const int top = static_cast<int>(std::floor(a.top)),
              bottom = static_cast<int>(std::ceil(a.bottom));
    if (kept) return {left, WINDOW_HEIGHT - bottom, right - left, bottom - top};
    const int x0 = window_view.window_x(left), x1 = window_view.window_x(right);
    const int y0 = window_view.window_y(top), y1 = window_view.window_y(bottom);
    return {x0, window_view.height - y1, x1 - x0, y1 - y0};
}

}  // namespace

void scissor_rack(const Area& a) {
    const Box b = target_box(a);
    glScissor(b.x, b.y, b.width, b.height);
}

void clip_rack(const Area& a) {
    const Box b = target_box(a);
    glScissor(b.x, b.y, b.width, b.height);
    if (kept && b.width > 0 && b.height > 0) drawn.push_back(b);
}

void end_rack() {
    end_2d();
    glDisable(GL_SCISSOR_TEST);
    if (kept) fbo_calls.bind(GL_FRAMEBUFFER, 0);
    use_window();
}

void present_rack() {
    const bool resized = window_view.width != shown_width || window_view.height != shown_height;
    if (sub_present && !whole_next && !resized) {
        present_boxes();
        count_frame();
        ++partial_frames;
    } else {
        // A software driver takes the window's new size for its back buffer only after a
        // swap: the first swap after a resize shows a buffer of the old size, the second
        // the rack as it fits the window, and partial frames then copy the right rows.
        if (kept && resized && shown_width != 0) {
            rack_to_window();
            SDL_GL_SwapBuffers();
        }
        if (kept) rack_to_window();
        show_frame();
        ++whole_frames;
        whole_next = false;
        shown_width = window_view.width;
        shown_height = window_view.height;
    }
    drawn.clear();
    if (dirty_back_buffer) dirty_the_back_buffer();
}
