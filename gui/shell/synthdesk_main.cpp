// synthdesk: the rack in a window. After the audio menus on the console it opens the
// window, builds the five panels stacked in 125-pixel bands, starts one stream per
// instrument, draws everything once, then takes the window's events as they come and
// draws the panels they changed, at most about 60 frames a second, sleeping while
// nothing happens.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/compose/pattern_edits.h"
#include "engine/voices/notices.h"
#include "engine/voices/rack.h"
#include "gui/panels/name_box.h"
#include "gui/panels/panel_kinds.h"
#include "gui/panels/panel_list.h"
#include "gui/panels/window_message.h"
#include "gui/shell/data_check.h"
#include "gui/shell/desk_frame.h"
#include "gui/shell/display_check.h"
#include "gui/shell/event_wait.h"
#include "gui/shell/frame_pacer.h"
#include "gui/shell/heap_tuning.h"
#include "gui/shell/input.h"
#include "gui/shell/last_output.h"
#include "gui/shell/level_watch.h"
#include "gui/shell/light_watch.h"
#include "gui/shell/memory_guard.h"
#include "gui/shell/notice_events.h"
#include "gui/shell/output_caption.h"
#include "gui/shell/output_choice.h"
#include "gui/shell/quit_signals.h"
#include "gui/shell/rack_frame.h"
#include "gui/shell/record_watch.h"
#include "gui/shell/sync_watch.h"
#include "gui/shell/video.h"
#include "gui/shell/window_actions.h"
#include "gui/toolkit/data_path.h"
#include "gui/toolkit/pixbank.h"
#include "rack/options.h"
#include "rack/streams.h"
#include "record/recorder.h"
#include "storage/recovery.h"

namespace {

// The panel of each instrument id (engine/rack_order.h): its name (the original rack's:
// "303_n" are drum panels, "808_n" bass lines), its band of the window and its object number.
struct PanelSlot {
    const char* name;
    int y;
    int object_id;
};
constexpr PanelSlot PANELS[synth::kRackSize] = {
    {"303_1", 0, 0}, {"808_1", 125, 1}, {"OSC_1", 250, 4}, {"808_2", 375, 3}, {"303_2", 500, 1}};

desk::RackKeeper* keeper = nullptr;  // the recovery rack, from the panels' first drawing on

// Every way out of the window (Escape, a failed resize, a closed window) says where
// unsaved changes are kept, or removes the recovery rack when nothing is unsaved.
void finish_keeping() {
    if (keeper == nullptr) return;
    const std::string said = keeper->finish();
    if (!said.empty()) std::printf("%s\n", said.c_str());
    keeper = nullptr;
}

// Escape or closing the window with changes unsaved asks once, saying where they are
// kept; the second quits. With nothing unsaved the window goes at once.
bool quit_asked = false;
bool ask_before_quit() {
    if (keeper == nullptr || quit_asked || !keeper->unsaved()) return false;
    quit_asked = true;
    const std::string line =
        keeper->keep_now()
            ? "Unsaved changes are kept in " + keeper->path() + " - Escape or close again to quit"
            : keeper->trouble() + " - Escape or close again to quit and lose them";
    std::printf("%s\n", line.c_str());
    SDL_WM_SetCaption(line.c_str(), nullptr);
    return true;
}

void quit_keeping(int status) {
    if (status == 0 && ask_before_quit()) return;
    finish_keeping();
    quit_program(status);
}

// The recovery rack is looked at about once a second; a write that fails is said once.
void keep_rack() {
    static std::string said;
    keeper->tick(SDL_GetTicks());
    if (keeper->trouble() != said && !keeper->trouble().empty())
        std::printf("%s\n", keeper->trouble().c_str());
    said = keeper->trouble();
}

// A rack kept by an earlier run: restored at once with --restore, else the name box asks.
void offer_kept_rack(bool restore) {
    if (!keeper->kept()) return;
    if (restore) {
        const std::string why = keeper->restore();
        if (why.empty()) {
            std::printf("The unsaved rack of the last run is restored.\n");
            for (INSTRUMENT_GUI* p : panels) p->show_values();
            while (keeper->kept()) {  // only one can be the rack; the others stay on disk
                const std::string aside = keeper->put_aside();
                if (aside.empty()) break;
                std::printf("The kept rack was moved to %s\n", aside.c_str());
            }
            return;
        }
        std::printf("%s\n", why.c_str());
    }
    std::printf(
        "Unsaved changes of an earlier run of synthdesk are kept in %s: r in the window restores "
        "them,"
        " any other key there starts with a new rack.\n",
        keeper->offered_path().c_str());
    if (INSTRUMENT_GUI* owner = rack_box_owner()) name_box().open(*owner, DiskAction::Restore);
}

// The rack's order names every slot's kind, each one with a panel.
INSTRUMENT_GUI* slot_panel(const char* kind, const PanelSlot& slot) {
    return make_panel(*desk::find_kind(kind), slot.name, 0, slot.y, slot.object_id);
}

SPRITE* sprite_1 = nullptr;  // "SPR1": built at start-up like the original rack; unused
FramePacer pacer;
LightWatch lights;

// Takes every waiting event, the audio thread's notices first made events, gathering
// the panels they change. A notice only wakes the loop: the light watch then sees what
// really moved, and a notice that changed nothing shown (a pattern end replaying the
// same pattern) draws nothing.
void take_events() {
    deliver_notices();
    while (!close_requested && handle_input() == 1) {
        if (!notice_taken)
            for (int index : changed_panels) pacer.mark(index);
        if (window_exposed) {
            pacer.request_frame();
            show_whole_rack();
        }
        window_exposed = false;
    }
    // A pattern changed by MIDI or a loaded file: undoable, and its panel drawn again.
    for (size_t i = 0; i < panels.size(); ++i)
        if (desk::pattern_edits().look(*panels[i])) pacer.mark(static_cast<int>(i));
}

// A message that came, began to fade or went: its panel is drawn again. The loop looks
// at least four times a second, so a message fades and goes on time.
void watch_messages() {
    while (const INSTRUMENT_GUI* shown = take_message_change())
        for (size_t i = 0; i < panels.size(); ++i)
            if (panels[i] == shown) pacer.mark(static_cast<int>(i));
}

void show_next_frame() {
    const std::vector<FrameMark> marks = pacer.take(SDL_GetTicks());
    for (const FrameMark& m : marks) lights.drawn(m.panel, *panels[static_cast<size_t>(m.panel)]);
    draw_frame(marks);
}

// While an instrument is powered the loop looks at the lights every frame; otherwise it
// sleeps until an event or a notice comes, or a quarter of a second passes (the output
// status is shown even when no stream calls back).
int wait_limit(Uint32 now) {
    constexpr int IDLE_MS = 250;
    const int tick =
        LightWatch::any_powered(panels) ? static_cast<int>(FramePacer::FRAME_MS) : IDLE_MS;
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

namespace {

int run_desk(int argc, char** argv) {
    quit_at_once_on_signals();
    keep_frame_buffers_in_heap();
    options::Options chosen = options::options_or_exit("synthdesk", argc, argv);
    check_display(chosen);
    // Progress lines leave at once, even into a pipe or a log file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const bool no_terminal = menus_unanswerable(chosen);
    if (no_terminal) {
        bool last = false;
        chosen.output = output_without_terminal(&last);
        std::printf("No terminal to answer the audio menus: playing through the %s output%s\n",
                    chosen.output.c_str(), last ? " (the last one chosen)" : "");
    }
    std::printf("VARN_ENGINE V4.0\n");
    std::printf("---------------\n\n");
    std::printf("Init Sound\n");
    if (desk::init_sound(chosen) == 0) {
        std::printf("Erreur d'initialisatio du son\n");
        std::exit(-1);
    }
    if (!no_terminal)
        keep_output_in_force();  // a person chose it: the next start from the desktop too
    start_recording_or_exit(chosen.record);
    std::printf("Init Video\n");
    if (init_video() == 0) {
        std::printf("Erreur d'initialisatio du video\n");
        SDL_Quit();  // a video driver that drew in the terminal gives it back as it was
        std::exit(-1);
    }
    input_actions = window_actions();
    // The panels ask the archive for pictures by name: one it lacks would draw them white.
    stop_on_problem(archive_problem(*texture_bank, data_path("OPENGL.TXP")));
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_EnableUNICODE(1);  // typed characters for the name box
    init_desk_frame();
    init_event_wait();
    sprite_1 = new SPRITE("SPR1", 1, 1, 0, 0, 0, 1.0f, 0, 0);

    INSTRUMENT_GUI* by_id[synth::kRackSize];
    for (int id = 0; id < synth::kRackSize; ++id)
        by_id[id] = slot_panel(desk::kRack.kinds[id], PANELS[id]);
    for (int id : desk::kRack.list)
        panels.push_back(by_id[id]);  // 303_2, 808_2, OSC_1, 303_1, 808_1
    std::vector<PanelLayout> layouts;
    for (const INSTRUMENT_GUI* p : panels)
        layouts.push_back({p->kind_name, panel_kind_of(*p)->script, p->widgets.size()});
    stop_on_problem(layout_problem(layouts));

    install_notice_events();
    desk::create_streams(panel_instruments());
    for (int channel = 0; channel < synth::kRackSize; ++channel)
        desk::play_stream(channel, by_id[synth::id_on_channel(desk::kRack, channel)]);

    // The rack as built counts as saved.
    static desk::RackKeeper kept_rack(panel_instruments());
    keeper = &kept_rack;
    name_box().set_rack_keeper(keeper);
    input_actions.quit = quit_keeping;
    offer_kept_rack(chosen.restore);
    draw_all_panels();

    quit_loop_on_signals();
    while (!close_requested && !quit_signalled()) {
        take_events();
        if (close_requested && ask_before_quit()) close_requested = false;
        watch_recording(pacer);
        show_output_status();  // the step notices wake the loop often enough for it
        keep_rack();
        lights.mark_stale(panels, pacer);
        watch_sync_line(pacer);
        watch_master_level(pacer);
        watch_messages();
        const Uint32 now = SDL_GetTicks();
        if (pacer.due(now)) {
            show_next_frame();
            continue;  // the swap may have read new events off the X connection
        }
        if (!close_requested && !quit_signalled())
            wait_for_events(wait_limit(now), notices_pending);
    }

    desk::set_notice_hook(nullptr, nullptr);
    desk::close_streams(panel_instruments());
    finish_recording();
    finish_keeping();
    std::printf("Streams closed\n");
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return run_or_report_no_memory("synthdesk", run_desk, argc, argv);
}
