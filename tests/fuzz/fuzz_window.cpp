// libFuzzer target for synthdesk's whole event handling: pointer motion, every button
// and the wheel, keys (any symbol, any character typed, any modifiers), window resizes,
// exposures, close requests and the instruments' notices, each event then handled by
// the panels it changed and drawn (through the no-op canvas) as the main loop does. The
// rack is the program's own five panels, built from the repository's layout scripts
// with no display: the events are synthesized SDL_Event records and the window actions
// (warp, cursor, full screen, resize, quit) are recorded instead of done.
//
// Input: events of 6 bytes [what, a, b, c, d, e], the first kMaxEvents of them.
//
// Files: the name box (F3 / F4, LOAD / SAVE), F9 and F10 write into a private directory
// in memory (/dev/shm when it can), emptied after an input that wrote there. Link: the
// "=" key and the LINK switches join a session, so the target first takes a network
// namespace of its own, where Link reaches nobody.
//
// Between inputs the window goes back to its start: input state, name box, recording,
// widgets (moved, turned, lit) and, when an input may have changed them, the
// instruments' values and patterns.
#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/compose/pattern_edits.h"
#include "engine/voices/notices.h"
#include "engine/voices/rack.h"
#include "gui/panels/name_box.h"
#include "gui/panels/osc_gui.h"
#include "gui/panels/panel_event.h"
#include "gui/panels/panel_list.h"
#include "gui/panels/take_out.h"
#include "gui/panels/tb303_gui.h"
#include "gui/panels/tb808_gui.h"
#include "gui/shell/input.h"
#include "storage/rack_file.h"
#include "storage/state_load.h"

namespace {

#define CHECK(c)                                                                       \
    do {                                                                               \
        if (!(c)) {                                                                    \
            std::fprintf(stderr, "fuzz_window: %s failed at line %d\n", #c, __LINE__); \
            std::abort();                                                              \
        }                                                                              \
    } while (0)

constexpr size_t kEventBytes = 6;
// An event costs tens of microseconds here (hit tests over every widget, a panel's
// whole drawing, its pattern compared for the undo history): an input of at most this
// many keeps the target near 2,000 runs a second, and still reaches a drag across a
// panel, a name typed into the box, a save and a load. The name box has a fuzzer of
// its own for long names.
constexpr size_t kMaxEvents = 64;

// The keys the window or the name box treat specially, and a few it does not.
constexpr SDLKey kKeys[] = {
    SDLK_ESCAPE, SDLK_F1,    SDLK_F2,     SDLK_F3,       SDLK_F4,        SDLK_F5,       SDLK_F9,
    SDLK_F10,    SDLK_F12,   SDLK_RETURN, SDLK_KP_ENTER, SDLK_BACKSPACE, SDLK_DELETE,   SDLK_TAB,
    SDLK_EQUALS, SDLK_p,     SDLK_z,      SDLK_y,        SDLK_r,         SDLK_LEFT,     SDLK_RIGHT,
    SDLK_UP,     SDLK_DOWN,  SDLK_HOME,   SDLK_END,      SDLK_PAGEUP,    SDLK_PAGEDOWN, SDLK_SPACE,
    SDLK_LSHIFT, SDLK_LCTRL, SDLK_RALT,   SDLK_KP0,      SDLK_KP_PLUS,   SDLK_MENU,     SDLK_LAST,
};
// The modifier bits a key may carry, one input bit each.
constexpr SDLMod kMods[] = {KMOD_LSHIFT, KMOD_RSHIFT, KMOD_LCTRL, KMOD_RCTRL,
                            KMOD_LALT,   KMOD_NUM,    KMOD_CAPS,  KMOD_LMETA};
constexpr Uint8 kButtons[] = {SDL_BUTTON_LEFT,
                              SDL_BUTTON_MIDDLE,
                              SDL_BUTTON_RIGHT,
                              SDL_BUTTON_WHEELUP,
                              SDL_BUTTON_WHEELDOWN,
                              0,
                              6,
                              255};

struct Slot {  // as start-up places each instrument id's panel
    const char* name;
    int y;
    int object_id;
};
constexpr Slot kSlots[synth::kRackSize] = {
    {"303_1", 0, 0}, {"808_1", 125, 1}, {"OSC_1", 250, 4}, {"808_2", 375, 3}, {"303_2", 500, 1}};

struct WidgetLook {  // what events change on a widget
    SPRITE* widget;
    float x, y;
    int angle;
    std::string picture;
};
std::vector<WidgetLook> looks;
std::vector<std::vector<uint8_t>> fresh_records;  // each panel's state record as built
int fresh_bpm = 0;
int fuzzer_dir = -1, private_dir = -1;
std::string home;
off_t laid_dir_size = -1;
int quits = 0;

void remove_home() {
    if (!home.empty()) std::system(("rm -rf '" + home + "'").c_str());
}

// Link multicasts on every interface it finds: in a namespace of its own it finds none.
void own_network() {
    if (unshare(CLONE_NEWNET) == 0) return;
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0) return;
    std::fprintf(
        stderr,
        "fuzz_window: no network namespace of its own (run it as root, or with unshare -rn):"
        " its keys would join a Link session on the real network\n");
    std::exit(1);
}

INSTRUMENT_GUI* make_panel(const char* kind, const Slot& s) {
    if (std::strcmp(kind, "OSC") == 0) return new OSC_GUI(s.name, 0, s.y, s.object_id);
    if (std::strcmp(kind, "TB303") == 0) return new TB303_GUI(s.name, 0, s.y, s.object_id);
    return new TB808_GUI(s.name, 0, s.y, s.object_id);
}

void build_rack() {
    INSTRUMENT_GUI* by_id[synth::kRackSize];
    for (int id = 0; id < synth::kRackSize; ++id)
        by_id[id] = make_panel(desk::kRack.kinds[id], kSlots[id]);
    for (int id : desk::kRack.list) panels.push_back(by_id[id]);
    // Held where no exit handler frees them: `panels` itself is destroyed at exit.
    static auto* const kept = new std::vector<INSTRUMENT_GUI*>(panels);
    (void)kept;
    for (INSTRUMENT_GUI* p : panels)
        for (SPRITE* w : p->widgets) looks.push_back({w, w->x, w->y, w->angle, w->name});
    for (INSTRUMENT_GUI* p : panels) fresh_records.push_back(desk::state_record(*p));
    fresh_bpm = desk::BPM;
}

// The window actions, recorded. Escape and a failed resize end nothing here.
void record_quit(int) { ++quits; }
// A failed resize is said on standard error, one write per event: rare, or the writes
// take most of the time.
int resize_result(int width, int height) { return width != 0 || height != 0; }
void dump_layouts() {
    for (INSTRUMENT_GUI* p : panels) p->dump_layout();
}

// Every file an input wrote goes; a tmpfs directory's size counts its names, so an
// unchanged size spares the scan.
void empty_private_dir() {
    struct stat now {};
    CHECK(stat(".", &now) == 0);
    if (now.st_size == laid_dir_size) return;
    if (DIR* dir = opendir(".")) {
        while (const dirent* e = readdir(dir))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                unlinkat(private_dir, e->d_name, 0);
        closedir(dir);
    }
}

// Only the panels an input changed are put back: a record holds every pattern of its
// instrument, and applying all five was most of the time an input took.
void back_to_start(unsigned changed) {
    if (recording_now()) record_key();
    name_box().close();
    reset_input_state();
    for (const WidgetLook& l : looks) {
        l.widget->set_position(l.x, l.y, 0.0f);
        l.widget->angle = l.angle;
        l.widget->set_name(l.picture.c_str());
        l.widget->hover = l.widget->pressed = 0;
    }
    desk::BPM = fresh_bpm;
    desk::PatternEdits& edits = desk::pattern_edits();
    for (size_t i = 0; i < panels.size(); ++i) {
        if ((changed & 1u << i) == 0) continue;
        edits.end(*panels[i]);  // a knob drag the input left held
        desk::apply_state_record(*panels[i], fresh_records[i].data(), fresh_records[i].size());
        panels[i]->show_values();
        edits.look(*panels[i]);
        // The undo history grows with every edit: an input that leaves more memory held
        // than it found makes libFuzzer look for leaks, a scan of the whole heap.
        edits.history(*panels[i]) = synth::PatternHistory{};
    }
    edits.clip = synth::PatternClip{};
    edits.generator = synth::GeneratorSettings{};
    empty_private_dir();
}

SDLMod mods_of(uint8_t bits) {
    unsigned m = 0;
    for (size_t i = 0; i < sizeof kMods / sizeof kMods[0]; ++i)
        if (bits & (1u << i)) m |= kMods[i];
    return static_cast<SDLMod>(m);
}

Uint16 pointer_x = 0, pointer_y = 0;  // where the last pointer event put it, window pixels

Uint16 coordinate(uint8_t low, uint8_t high) {
    return static_cast<Uint16>(low | (high & 0x03) << 8);
}

SDL_Event event_of(const uint8_t* in) {
    const uint8_t what = in[0], a = in[1], b = in[2], c = in[3], d = in[4], e = in[5];
    SDL_Event ev{};
    switch (what % 8) {
        case 0:  // mostly a small move from where the pointer is: a knob drag posts a record
                 // per pixel, and a thousand of them would make every input slow
            ev.type = SDL_MOUSEMOTION;
            if (what & 0x40) {
                pointer_x = coordinate(a, c);
                pointer_y = coordinate(b, c >> 2);
            } else {
                pointer_x = static_cast<Uint16>(
                    std::clamp(pointer_x + static_cast<int8_t>(a) / 8, 0, 1023));
                pointer_y = static_cast<Uint16>(
                    std::clamp(pointer_y + static_cast<int8_t>(b) / 8, 0, 1023));
            }
            ev.motion.x = pointer_x;
            ev.motion.y = pointer_y;
            ev.motion.state = d;
            ev.motion.xrel = static_cast<Sint16>(static_cast<int8_t>(e));
            SDL_SetModState(what & 0x80 ? KMOD_LSHIFT
                                        : KMOD_NONE);  // Shift: note knobs by semitones
            break;
        case 1:
        case 2:
            ev.type = what % 8 == 1 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            ev.button.button = kButtons[d % (sizeof kButtons / sizeof kButtons[0])];
            ev.button.x = pointer_x = coordinate(a, c);
            ev.button.y = pointer_y = coordinate(b, c >> 2);
            break;
        case 3:
        case 4: {  // a key: a special one, or any symbol; the character it types, if any
            ev.type = (what & 0x50) == 0x50 ? SDL_KEYUP : SDL_KEYDOWN;
            ev.key.keysym.sym =
                what & 0x80 ? kKeys[a % (sizeof kKeys / sizeof kKeys[0])] : static_cast<SDLKey>(a);
            ev.key.keysym.unicode = what % 8 == 4 ? static_cast<Uint16>(b | c << 8) : b;
            ev.key.keysym.mod = mods_of(d);
            SDL_SetModState(ev.key.keysym.mod);
            break;
        }
        case 5:
            ev.type = SDL_VIDEORESIZE;
            ev.resize.w = (a | (c & 0x0f) << 8) - 8;
            ev.resize.h = (b | (c >> 4) << 8) - 8;
            break;
        case 6: {  // a notice: pattern, step or controller, for any instrument number
            ev.type = SDL_USEREVENT;
            const int codes[] = {0, 1, desk::kControlNotice, 7};
            ev.user.code = codes[d % 4];
            auto* text = static_cast<char*>(std::malloc(80));  // freed by the handler
            if (e & 1)
                std::snprintf(text, 80, "%d_BEEP_%d", a % 8 - 1,
                              static_cast<int8_t>(b) * (c % 4 + 1));
            else
                std::snprintf(text, 80, "%.*s", static_cast<int>(e % 12),
                              reinterpret_cast<const char*>(in + 1));
            ev.user.data1 = text;
            break;
        }
        default: {
            const Uint8 types[] = {SDL_ACTIVEEVENT, SDL_VIDEOEXPOSE, SDL_QUIT, SDL_SYSWMEVENT,
                                   SDL_JOYAXISMOTION};
            ev.type = types[a % 5];
            break;
        }
    }
    return ev;
}

// What one event did: the panels it marked join the turn's, and those whose values it
// may have changed (anything but a hover; every key and notice) are put back after the
// input.
void gather(const SDL_Event& e, unsigned* turn, unsigned* touched) {
    for (int index : changed_panels) {
        CHECK(index >= 0 && static_cast<size_t>(index) < panels.size());
        const unsigned bit = 1u << index;
        *turn |= bit;
        if (e.type == SDL_KEYDOWN || e.type == SDL_USEREVENT) *touched |= bit;
        for (const PANEL_EVENT* r : panels[static_cast<size_t>(index)]->events)
            if (r->kind != 0 || (std::strcmp(r->event_name, TOUCH_IN) != 0 &&
                                 std::strcmp(r->event_name, TOUCH_OUT) != 0))
                *touched |= bit;
    }
}

// The main loop's frame, after the events of a turn: the panels they changed handle
// their queues and are drawn, and a pattern changed behind the undo history's back is
// recorded.
void end_of_turn(unsigned* turn) {
    for (size_t i = 0; i < panels.size(); ++i) {
        if ((*turn & 1u << i) == 0) continue;
        panels[i]->handle_events();
        panels[i]->refresh();
    }
    *turn = 0;
    // Every record posted went to a panel marked changed, which handled it.
    for (INSTRUMENT_GUI* p : panels) CHECK(p->events.empty());
    for (INSTRUMENT_GUI* p : panels) desk::pattern_edits().look(*p);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    own_network();
    if (!std::freopen("/dev/null", "w", stdout)) return 0;  // the layout reader and F2 print
    fuzzer_dir = open(".", O_RDONLY | O_DIRECTORY);
    CHECK(fuzzer_dir >= 0 && chdir(SYNTH_SOURCE_DIR) == 0);  // the panels read RC/*.RC
    build_rack();
    const bool shm = access("/dev/shm", W_OK | X_OK) == 0;
    std::string pattern = std::string(shm ? "/dev/shm" : "/tmp") + "/fuzz_window_XXXXXX";
    CHECK(mkdtemp(pattern.data()) != nullptr && chdir(pattern.c_str()) == 0);
    home = pattern;
    private_dir = open(".", O_RDONLY | O_DIRECTORY);
    std::atexit(remove_home);
    struct stat dir {};
    CHECK(stat(".", &dir) == 0);
    laid_dir_size = shm ? dir.st_size : -1;  // elsewhere a size may not count names: always scan
    input_actions = {[](int) {}, [](int, int) {}, record_quit, [] {}, resize_result, dump_layouts};
    CHECK(fchdir(fuzzer_dir) == 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CHECK(fchdir(private_dir) == 0);
    pointer_x = pointer_y = 0;
    unsigned turn = 0;     // a bit for each panel the turn's events changed
    unsigned touched = 0;  // and for each whose values they may have changed
    size = std::min(size, kEventBytes * kMaxEvents);
    for (size_t at = 0; at + kEventBytes <= size; at += kEventBytes) {
        changed_panels.clear();
        const SDL_Event e = event_of(data + at);
        handle_event(e);
        gather(e, &turn, &touched);
        // The turn's last event: the loop takes every event waiting before it draws, and
        // draws at most 60 times a second, so several events go to one frame.
        if ((data[at] & 0x38) == 0x38) end_of_turn(&turn);
        close_requested = false;  // the loop would end here; the fuzzer goes on
    }
    end_of_turn(&turn);
    back_to_start(touched);
    CHECK(fchdir(fuzzer_dir) == 0);
    return 0;
}
