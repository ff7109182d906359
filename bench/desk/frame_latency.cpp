// Time from a pointer event to the frame that shows it, measured in the window program's
// own loop: the five panels on a real window (no sound), a motion event pushed onto
// SDL's queue, then the turn that takes it and the program's frame (the panel's
// handle_events and refresh into the rack, the rack to the window, the buffer swap;
// glFinish, so the frame is really drawn). Events come one at a time, further apart
// than the frame cap, so the cap never delays them. Run from the run directory
// on a display: DISPLAY=:N ./desk_frame_latency [events]
#define NO_SDL_GLEXT
#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gui/panels/osc_gui.h"
#include "gui/panels/panel_list.h"
#include "gui/panels/tb303_gui.h"
#include "gui/panels/tb808_gui.h"
#include "gui/shell/desk_frame.h"
#include "gui/shell/heap_tuning.h"
#include "gui/shell/input.h"
#include "gui/shell/rack_frame.h"
#include "gui/shell/video.h"

using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
    const int events = argc > 1 ? std::atoi(argv[1]) : 400;
    keep_frame_buffers_in_heap();
    if (init_video() == 0) return 1;
    init_desk_frame();
    std::printf("off-screen rack: %s\n", rack_is_kept() ? "yes" : "no (whole redraws)");
    panels = {new TB808_GUI("303_2", 0, 500, 1), new TB303_GUI("808_2", 0, 375, 3),
              new OSC_GUI("OSC_1", 0, 250, 4), new TB808_GUI("303_1", 0, 0, 0),
              new TB303_GUI("808_1", 0, 125, 1)};
    // Alternate between a knob (hover in) and the background (hover out) of the OSC panel:
    // every event changes that panel and so draws one frame.
    const SPRITE* knob = find_matching("SLD_1_BASE", "", panels[2]->widgets);
    std::vector<double> us;
    for (int i = 0; i < events; ++i) {
        while (SDL_PollEvent(nullptr) == 1) handle_input();  // drain what the window sent
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<Uint16>(i % 2 == 0 ? knob->x : 300);
        e.motion.y = static_cast<Uint16>(i % 2 == 0 ? knob->y : 252);
        const Clock::time_point start = Clock::now();
        SDL_PushEvent(&e);
        while (handle_input() == 0) SDL_Delay(1);  // the main loop's turn
        if (changed_panels.empty()) continue;
        std::vector<FrameMark> marks;
        for (int index : changed_panels) marks.push_back({index, false});
        draw_frame(marks);
        glFinish();
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(us.begin(), us.end());
    if (us.empty()) return 1;
    std::printf(
        "pointer event -> frame shown: %zu frames, median %.0f us, p90 %.0f us, max %.0f us\n",
        us.size(), us[us.size() / 2], us[us.size() * 9 / 10], us.back());
    return 0;
}
