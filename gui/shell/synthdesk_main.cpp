// synthdesk: the rack in a window. After the audio menus on the console it opens the
// window, builds the five panels stacked in 125-pixel bands, starts one stream per
// instrument, draws everything once, then handles one window event per turn and
// redraws the panels that the event changed.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "audio/options.h"
#include "audio/streams.h"
#include "engine/notices.h"
#include "gui/panels/osc_gui.h"
#include "gui/panels/panel_list.h"
#include "gui/panels/tb303_gui.h"
#include "gui/panels/tb808_gui.h"
#include "gui/shell/gl_canvas.h"
#include "gui/shell/input.h"
#include "gui/shell/notice_events.h"
#include "gui/shell/video.h"

namespace {

SPRITE* sprite_1 = nullptr;  // "SPR1": built at start-up like the original rack; unused
GL_CANVAS gl_canvas;

void begin_frame() { begin_2d(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT); }
void end_frame() {
    end_2d();
    show_frame();
}

// Nothing is cleared: each redraw paints the changed panels over the frame, and a
// panel covers its own band.
void redraw_changed() {
    begin_frame();
    for (int index : changed_panels) {
        INSTRUMENT_GUI* p = panels[static_cast<size_t>(index)];
        p->handle_events();
        p->refresh();
    }
    end_frame();
}

}  // namespace

int main(int argc, char** argv) {
    const options::Options chosen = options::options_or_exit("synthdesk", argc, argv);
    // Progress lines leave at once, even into a pipe or a log file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("VARN_ENGINE V4.0\n");
    std::printf("---------------\n\n");
    std::printf("Init Sound\n");
    if (desk::init_sound(chosen) == 0) {
        std::printf("Erreur d'initialisatio du son\n");
        std::exit(-1);
    }
    std::printf("Init Video\n");
    if (init_video() == 0) {
        std::printf("Erreur d'initialisatio du video\n");
        std::exit(-1);
    }
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    sprite_1 = new SPRITE("SPR1", 1, 1, 0, 0, 0, 1.0f, 0, 0);

    // The names are the original rack's: "303_n" are drum panels, "808_n" bass lines.
    auto* drums_1 = new TB808_GUI("303_1", 0, 0, 0);
    auto* bass_1 = new TB303_GUI("808_1", 0, 125, 1);
    auto* osc_1 = new OSC_GUI("OSC_1", 0, 250, 4);
    auto* bass_2 = new TB303_GUI("808_2", 0, 375, 3);
    auto* drums_2 = new TB808_GUI("303_2", 0, 500, 1);
    // Each at the front: panels reads 303_2, 808_2, OSC_1, 303_1, 808_1.
    for (INSTRUMENT_GUI* p : {static_cast<INSTRUMENT_GUI*>(bass_1), static_cast<INSTRUMENT_GUI*>(drums_1),
                              static_cast<INSTRUMENT_GUI*>(osc_1), static_cast<INSTRUMENT_GUI*>(bass_2),
                              static_cast<INSTRUMENT_GUI*>(drums_2)})
        panels.insert(panels.begin(), p);

    install_notice_events();
    desk::create_streams(panel_instruments());
    desk::play_stream(0, bass_1);
    desk::play_stream(1, bass_2);
    desk::play_stream(2, drums_1);
    desk::play_stream(3, drums_2);
    desk::play_stream(4, osc_1);

    set_panel_canvas(&gl_canvas);
    begin_frame();
    for (INSTRUMENT_GUI* p : panels) p->refresh();
    end_frame();

    // One event per turn. With none waiting the loop sleeps a millisecond instead of
    // polling flat out, so an idle window costs almost no processor time while an
    // event still waits at most about 1 ms.
    while (!close_requested) {
        const int took = handle_input();
        if (took == 0) {
            SDL_Delay(1);
            continue;
        }
        if (!changed_panels.empty()) redraw_changed();
    }

    desk::set_notice_hook(nullptr, nullptr);
    desk::close_streams(panel_instruments());
    std::printf("Streams closed\n");
    SDL_Quit();
    return 0;
}
