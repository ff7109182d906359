// synthdesk: the rack in a window. After the audio menus on the console it opens the
// window, builds the five panels stacked in 125-pixel bands, starts one stream per
// instrument, draws everything once, then takes the window's events as they come and
// draws the panels they changed, at most about 60 frames a second, sleeping while
// nothing happens.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "rack/options.h"
#include "rack/streams.h"
#include "engine/notices.h"
#include "gui/panels/osc_gui.h"
#include "gui/panels/panel_list.h"
#include "gui/panels/tb303_gui.h"
#include "gui/panels/tb808_gui.h"
#include "gui/shell/data_check.h"
#include "gui/shell/desk_frame.h"
#include "gui/shell/display_check.h"
#include "gui/shell/event_wait.h"
#include "gui/shell/frame_pacer.h"
#include "gui/shell/heap_tuning.h"
#include "gui/shell/input.h"
#include "gui/shell/light_watch.h"
#include "gui/shell/notice_events.h"
#include "gui/shell/output_caption.h"
#include "gui/shell/rack_frame.h"
#include "gui/shell/video.h"
#include "record/recorder.h"

namespace {

SPRITE* sprite_1 = nullptr;  // "SPR1": built at start-up like the original rack; unused
FRAME_PACER pacer;
LIGHT_WATCH lights;

// Takes every waiting event, gathering the panels they change. A notice only wakes the
// loop: the light watch then sees what really moved, and a notice that changed nothing
// shown (a pattern end replaying the same pattern) draws nothing.
void take_events() {
    while (!close_requested && handle_input() == 1) {
        if (!notice_taken)
            for (int index : changed_panels) pacer.mark(index);
        if (window_exposed) {
            pacer.request_frame();
            show_whole_rack();
        }
        window_exposed = false;
    }
}

void show_next_frame() {
    const std::vector<FRAME_MARK> marks = pacer.take(SDL_GetTicks());
    for (const FRAME_MARK& m : marks) lights.drawn(m.panel, *panels[static_cast<size_t>(m.panel)]);
    draw_frame(marks);
}

// While an instrument is powered the loop looks at the lights every frame; otherwise it
// sleeps until an event or a notice comes, or a quarter of a second passes (the output
// status is shown even when no stream calls back).
int wait_limit(Uint32 now) {
    constexpr int IDLE_MS = 250;
    const int tick = LIGHT_WATCH::any_powered(panels) ? static_cast<int>(FRAME_PACER::FRAME_MS) : IDLE_MS;
    const int frame = pacer.wait_ms(now);
    return frame < 0 ? tick : std::min(frame, tick);
}

// A display that cannot be had is said before the audio menus ask anything.
void check_display(const options::Options& chosen) {
    if (chosen.midi_help) return;  // a page for the terminal
    const std::string problem = display_problem();
    if (problem.empty()) return;
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    keep_frame_buffers_in_heap();
    const options::Options chosen = options::options_or_exit("synthdesk", argc, argv);
    check_display(chosen);
    // Progress lines leave at once, even into a pipe or a log file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("VARN_ENGINE V4.0\n");
    std::printf("---------------\n\n");
    std::printf("Init Sound\n");
    if (desk::init_sound(chosen) == 0) {
        std::printf("Erreur d'initialisatio du son\n");
        std::exit(-1);
    }
    start_recording_or_exit(chosen.record);
    std::printf("Init Video\n");
    if (init_video() == 0) {
        std::printf("Erreur d'initialisatio du video\n");
        SDL_Quit();  // a video driver that drew in the terminal gives it back as it was
        std::exit(-1);
    }
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_EnableUNICODE(1);  // typed characters for the name box
    init_desk_frame();
    init_event_wait();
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
    std::vector<PanelLayout> layouts;
    for (const INSTRUMENT_GUI* p : panels) layouts.push_back({p->kind_name, p->widgets.size()});
    stop_on_problem(layout_problem(layouts));

    install_notice_events();
    desk::create_streams(panel_instruments());
    desk::play_stream(0, bass_1);
    desk::play_stream(1, bass_2);
    desk::play_stream(2, drums_1);
    desk::play_stream(3, drums_2);
    desk::play_stream(4, osc_1);

    draw_all_panels();

    while (!close_requested) {
        take_events();
        show_output_status();  // the step notices wake the loop often enough for it
        lights.mark_stale(panels, pacer);
        const Uint32 now = SDL_GetTicks();
        if (pacer.due(now)) {
            show_next_frame();
            continue;  // the swap may have read new events off the X connection
        }
        if (!close_requested) wait_for_events(wait_limit(now));
    }

    desk::set_notice_hook(nullptr, nullptr);
    desk::close_streams(panel_instruments());
    finish_recording();
    std::printf("Streams closed\n");
    SDL_Quit();
    return 0;
}
