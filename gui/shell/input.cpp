// Pointer input: hover, clicks, knob drags with pointer warp, right-button widget moves,
// keys, resizes and pattern notices.
#include "gui/shell/input.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/compose/sound_edits.h"
#include "engine/transport/play_state.h"
#include "engine/transport/tempo_owner.h"
#include "engine/voices/notices.h"
#include "gui/panels/key_page.h"
#include "gui/panels/name_box.h"
#include "gui/panels/panel_kinds.h"
#include "gui/panels/panel_list.h"
#include "gui/panels/pattern_feedback.h"
#include "gui/panels/song_strip.h"
#include "gui/panels/take_out.h"
#include "gui/panels/window_message.h"
#include "gui/shell/video.h"
#include "gui/shell/window_view.h"
#include "rack/automation_keys.h"
#include "rack/bank_keys.h"
#include "rack/link/session.h"
#include "rack/mix_keys.h"
#include "rack/mix_level.h"
#include "rack/pattern_keys.h"
#include "rack/song_page.h"

namespace {

// Input state; lasts across calls.
struct PointerState {
    int x = 0, y = 0;              // current pointer position, layout pixels
    int press_x = 0, press_y = 0;  // where the left button last went down, window pixels
    bool left_drag = false;
    bool right_drag = false;
    SPRITE* grabbed = nullptr;  // widget under the pointer when a button went down
    SPRITE* hovered = nullptr;  // widget that last received TOUCH_IN
    int grab_panel = NO_PANEL;
    int hover_panel = NO_PANEL;
    int semitone_travel = 0;  // pixels of a Shift drag not yet turned into a semitone
};
PointerState state;
SDL_Event last_event;  // the event being handled; every record copies it

constexpr int MOVE_GRID = 4;        // widgets moved with the right button snap to 4 pixels
constexpr int SEMITONE_PIXELS = 4;  // a drag with Shift held: a semitone per 4 pixels

bool is_note_knob(const SPRITE* w) {
    return w != nullptr && text_position(w->instance_name, "SLD_") >= 0 &&
           text_position(w->instance_name, "NOTE") >= 0;
}

// A record for no panel (NO_PANEL) is not made.
void post(int panel, int kind, const char* name, SPRITE* widget) {
    if (panel == NO_PANEL) return;
    auto* e = new PANEL_EVENT;
    e->kind = kind;
    e->input = last_event;
    e->set_name(name);
    e->widget = widget;
    panels[static_cast<size_t>(panel)]->post_event(e);
    mark_panel_changed(panel);
}

// Moving straight from one widget onto another takes the hover from the first (its
// label and readout go) before giving it to the second.
void hover_to(SPRITE* w) {
    if (w == state.hovered) return;
    if (state.hovered != nullptr) post(state.hover_panel, 0, TOUCH_OUT, state.hovered);
    state.hovered = nullptr;
    state.hover_panel = NO_PANEL;
    const int p = panel_under_pointer(panels, state.x, state.y);
    if (w == nullptr || p == NO_PANEL) return;
    state.hovered = w;
    state.hover_panel = p;
    w->hover = 1;
    post(state.hover_panel, 0, TOUCH_IN, w);
}

void pixel_drag(int d) {
    const char* name = d > 0 ? SLD_UP : SLD_DOWN;
    for (int i = 0; i < std::abs(d); ++i) post(state.grab_panel, 0, name, state.grabbed);
}

// With Shift a note knob moves by semitones, one for every SEMITONE_PIXELS of travel.
void semitone_drag(int d) {
    state.semitone_travel += d;
    while (std::abs(state.semitone_travel) >= SEMITONE_PIXELS) {
        const bool up = state.semitone_travel > 0;
        post(state.grab_panel, 0, up ? SEMITONE_HIGHER : SEMITONE_LOWER, state.grabbed);
        state.semitone_travel += up ? -SEMITONE_PIXELS : SEMITONE_PIXELS;
    }
}

// The wheel over a note knob moves its step one semitone a notch; elsewhere it does nothing.
bool wheel(const SDL_MouseButtonEvent& b) {
    if (b.button != SDL_BUTTON_WHEELUP && b.button != SDL_BUTTON_WHEELDOWN) return false;
    const int x = window_view.layout_x(b.x), y = window_view.layout_y(b.y);
    SPRITE* w = widget_under_pointer(panels, x, y);
    const int p = panel_under_pointer(panels, x, y);
    if (is_note_knob(w) && p != NO_PANEL)
        post(p, 0, b.button == SDL_BUTTON_WHEELUP ? SEMITONE_HIGHER : SEMITONE_LOWER, w);
    return true;
}

// Hit tests and widget moves work in layout pixels; knob travel and the warp back to
// the press point stay in window pixels, where the pointer really is.
void motion(const SDL_MouseMotionEvent& m) {
    state.x = window_view.layout_x(m.x);
    state.y = window_view.layout_y(m.y);
    hover_to(widget_under_pointer(panels, state.x, state.y));
    // One pixel of travel is one knob step; the pointer goes back to the press point,
    // so a knob turns without limit.
    if (state.left_drag && state.grabbed != nullptr &&
        text_position(state.grabbed->instance_name, "SLD_") >= 0) {
        const int d = state.press_y - m.y;
        if (d != 0) {
            if ((SDL_GetModState() & KMOD_SHIFT) != 0 && is_note_knob(state.grabbed))
                semitone_drag(d);
            else
                pixel_drag(d);
            input_actions.warp(state.press_x, state.press_y);
        }
    }
    if (state.right_drag && state.grabbed != nullptr) {
        state.grabbed->set_position(static_cast<float>(state.x - state.x % MOVE_GRID),
                                    static_cast<float>(state.y - state.y % MOVE_GRID), 0.0f);
        std::printf("Moving out c pas objet %p instru %d [%s][%s]\n",
                    static_cast<void*>(state.grabbed), state.hover_panel,
                    state.grabbed->instance_name, state.grabbed->name);
        mark_panel_changed(state.grab_panel);
    }
}

// The widget under a pressed button, grabbed with the press recorded on its panel.
SPRITE* grab_at(const SDL_MouseButtonEvent& b) {
    state.x = window_view.layout_x(b.x);
    state.y = window_view.layout_y(b.y);
    SPRITE* w = widget_under_pointer(panels, state.x, state.y);
    const int p = panel_under_pointer(panels, state.x, state.y);
    if (w == nullptr || p == NO_PANEL) return nullptr;
    state.grabbed = w;
    state.grab_panel = p;
    return w;
}

// The panel the name box belongs to is redrawn after a key or a click for the box.
void mark_panel_of(const INSTRUMENT_GUI* panel) {
    for (size_t i = 0; i < panels.size(); ++i)
        if (panels[i] == panel) mark_panel_changed(static_cast<int>(i));
}

void mark_all_panels() {
    for (size_t i = 0; i < panels.size(); ++i) mark_panel_changed(static_cast<int>(i));
}

// After the box loaded a rack every panel shows new values.
void mark_rack_of_box(const INSTRUMENT_GUI* owner) {
    if (!name_box().take_rack_changed()) return mark_panel_of(owner);
    mark_all_panels();
}

// A left click inside the open name box is the box's, not that of a widget under it.
bool name_box_click(const SDL_MouseButtonEvent& b) {
    INSTRUMENT_GUI* owner = name_box().owner();
    if (owner == nullptr || b.button != SDL_BUTTON_LEFT ||
        !name_box().handle_click(window_view.layout_x(b.x), window_view.layout_y(b.y)))
        return false;
    mark_rack_of_box(owner);
    return true;
}

// F3 / F4: the rack's box.
void open_rack_box(DiskAction action) {
    INSTRUMENT_GUI* owner = rack_box_owner();
    if (owner == nullptr) return;
    name_box().open(*owner, action);
    mark_panel_of(owner);
}

// While the name box is open every key is typed into it; Escape closes it.
bool name_box_key(const SDL_KeyboardEvent& k) {
    INSTRUMENT_GUI* owner = name_box().owner();
    if (owner == nullptr) return false;
    name_box().handle_key(k.keysym.sym, k.keysym.unicode);
    mark_rack_of_box(owner);
    return true;
}

// The release goes to the panel and widget of the press, wherever the pointer is. A
// release ends every drag, the ones that grabbed nothing too: a drag left on would make
// the next press with the other button turn or move what it grabs.
void button_up() {
    input_actions.show_cursor(1);
    SPRITE* w = state.grabbed;
    const bool left = state.left_drag;
    state.left_drag = state.right_drag = false;
    state.grabbed = nullptr;
    state.semitone_travel = 0;
    if (w == nullptr || !left) return;
    post(state.grab_panel, 1, "", w);
    w->pressed = 0;
    input_actions.warp(state.press_x, state.press_y);
}

// A click while the key reference is open closes it, and does nothing else: the controls
// under it are hidden.
bool reference_click() {
    INSTRUMENT_GUI* shown = key_page().owner();
    if (shown == nullptr) return false;
    key_page().close();
    mark_panel_of(shown);
    return true;
}

void button_down(const SDL_MouseButtonEvent& b) {
    if (reference_click() || name_box_click(b) || wheel(b)) return;
    // A second button pressed during a drag ends that drag, as its release would.
    const bool drag_button = b.button == SDL_BUTTON_LEFT || b.button == SDL_BUTTON_RIGHT;
    if (drag_button && (state.left_drag || state.right_drag)) button_up();
    input_actions.show_cursor(0);
    if (b.button == SDL_BUTTON_LEFT) {
        state.left_drag = true;
        state.press_x = b.x;
        state.press_y = b.y;
        SPRITE* w = grab_at(b);
        if (w == nullptr) return;
        w->pressed = 1;
        std::printf("Cliqu\xe9 L objet %p instru %d [%s][%s]\n", static_cast<void*>(w),
                    state.grab_panel, w->instance_name, w->name);
        post(state.grab_panel, 1, "", w);
    } else if (b.button == SDL_BUTTON_RIGHT) {
        state.right_drag = true;
        if (SPRITE* w = grab_at(b)) post(state.grab_panel, 1, "", w);
    }
}

// The panels whose kind shows what a key changed (panel_kinds.h: the REC lamp, the PLAY
// lamp, the LINK lamp, the master level) are drawn again.
void mark_panels_showing(bool PanelKind::*shown) {
    for (size_t i = 0; i < panels.size(); ++i)
        if (const PanelKind* kind = panel_kind_of(*panels[i]); kind != nullptr && kind->*shown)
            mark_panel_changed(static_cast<int>(i));
}

// Insert / Delete lengthen and shorten the pattern of the panel under the pointer,
// PageDown / PageUp turn the step keys' page (rack/pattern_keys.h), as in synthterm.
bool step_key(INSTRUMENT_GUI& panel, SDLKey sym) {
    static const struct {
        SDLKey sym;
        desk::StepKey key;
    } kKeys[] = {{SDLK_INSERT, desk::StepKey::Longer},
                 {SDLK_DELETE, desk::StepKey::Shorter},
                 {SDLK_PAGEDOWN, desk::StepKey::NextPage},
                 {SDLK_PAGEUP, desk::StepKey::PreviousPage}};
    for (const auto& k : kKeys) {
        if (k.sym != sym) continue;
        desk::apply_step_key(panel, k.key);
        const int keys = desk::step_keys_of(panel);
        const int first = desk::step_key_offset(panel, keys) + 1;
        show_message(&panel, "The pattern is " + std::to_string(panel.pattern_length()) +
                                 " steps long; the step keys show steps " + std::to_string(first) +
                                 "-" + std::to_string(first + keys - 1));
        mark_all_panels();
        return true;
    }
    return false;
}

// The character of a key, Ctrl+Z and Ctrl+Y as the undo and redo keys.
int key_character(const SDL_KeyboardEvent& k) {
    if ((k.keysym.mod & KMOD_CTRL) != 0 && k.keysym.sym == SDLK_z) return 'B';
    if ((k.keysym.mod & KMOD_CTRL) != 0 && k.keysym.sym == SDLK_y) return 'N';
    return k.keysym.unicode;
}

INSTRUMENT_GUI* panel_under() {
    const int p = panel_under_pointer(panels, state.x, state.y);
    return p == NO_PANEL ? nullptr : panels[static_cast<size_t>(p)];
}

// The song strip takes its keys while it is open, before the tempo and pattern keys
// (its "l" moves the cursor); its host and the panel whose bank it shows are drawn again
// by the main loop.
bool strip_key(const SDL_KeyboardEvent& k) {
    std::string said;
    if (!song_strip_key(key_character(k), panel_under(), &said)) return false;
    if (!said.empty()) show_message(song_strip_host(), said);
    return true;
}

// The bank keys (rack/bank_keys.h) act on the panel under the pointer.
bool bank_key(INSTRUMENT_GUI& panel, int ch) {
    std::string said;
    if (!desk::apply_bank_key(panel, ch, &said)) return false;
    mark_all_panels();
    if (!said.empty()) show_message(&panel, said);
    return true;
}

// The pattern keys (rack/pattern_keys.h) act on the panel under the pointer; Ctrl+Z
// and Ctrl+Y undo and redo there too.
void pattern_key(const SDL_KeyboardEvent& k) {
    const int p = panel_under_pointer(panels, state.x, state.y);
    if (p == NO_PANEL) return;
    if (step_key(*panels[static_cast<size_t>(p)], k.keysym.sym)) return;
    const int ch = key_character(k);
    if (ch <= 0 || ch >= 128) return;
    INSTRUMENT_GUI& panel = *panels[static_cast<size_t>(p)];
    std::string step_said;
    if (panel.step_key(ch, &step_said)) {  // a step attribute of the note knob pointed at
        mark_all_panels();
        show_message(&panel, step_said);
        return;
    }
    if (bank_key(panel, ch)) return;
    const std::string said = pattern_key_feedback(panel, ch);
    if (!desk::apply_pattern_key(panel, ch)) return;
    panel.show_values();  // an undone sound edit moves knobs and switches
    mark_all_panels();
    show_message(&panel, said);
}

// The automation keys (rack/automation_keys.h) act for the panel under the pointer, as
// the pattern keys do; the OSC panel's play-state line shows the recording lamp.
bool automation_key(const SDL_KeyboardEvent& k) {
    const int ch = k.keysym.unicode;
    if (ch <= 0 || ch >= 128) return false;
    const int p = panel_under_pointer(panels, state.x, state.y);
    if (p == NO_PANEL) return false;
    INSTRUMENT_GUI& panel = *panels[static_cast<size_t>(p)];
    std::string said;
    if (!desk::apply_automation_key(panel, ch, &said)) return false;
    panel.show_values();  // an undone clear moves knobs and switches
    mark_all_panels();
    show_message(&panel, said);
    return true;
}

// "{" / "}": the master level a decibel down / up, wherever the pointer is; the drum
// panels' title bars show it.
bool level_key(const SDL_KeyboardEvent& k) {
    if (k.keysym.unicode == '{') {
        mix_level::lower();
    } else if (k.keysym.unicode == '}') {
        mix_level::raise();
    } else {
        return false;
    }
    mark_panels_showing(&PanelKind::shows_master_level);
    return true;
}

// "l" / "m", as in synthterm: the rack's tempo a beat per minute up or down (20 .. 300);
// the audio thread applies it before its next block and the OSC panel's tempo line
// shows it. "L" and "M" stay the generator's keys.
bool tempo_key(const SDL_KeyboardEvent& k) {
    const int ch = k.keysym.unicode;
    if (ch != 'l' && ch != 'm') return false;
    desk::request_tempo_change(ch == 'l' ? 1 : -1);
    return true;
}

bool is_sym(const SDL_KeyboardEvent& k, SDLKey sym) { return k.keysym.sym == sym; }

bool escape_key(const SDL_KeyboardEvent& k) {
    if (!is_sym(k, SDLK_ESCAPE)) return false;
    input_actions.quit(0);
    return true;
}

bool full_screen_key(const SDL_KeyboardEvent& k) {
    if (!is_sym(k, SDLK_F1)) return false;
    input_actions.toggle_full_screen();
    return true;
}

bool dump_key(const SDL_KeyboardEvent& k) {
    if (!is_sym(k, SDLK_F2)) return false;
    input_actions.dump_layouts();
    return true;
}

bool rack_box_key(const SDL_KeyboardEvent& k) {
    if (!is_sym(k, SDLK_F3) && !is_sym(k, SDLK_F4)) return false;
    open_rack_box(is_sym(k, SDLK_F3) ? DiskAction::RackLoad : DiskAction::RackSave);
    return true;
}

bool link_key(const SDL_KeyboardEvent& k) {
    if (!is_sym(k, SDLK_EQUALS)) return false;
    link_sync::toggle();
    mark_panels_showing(&PanelKind::shows_link_lamp);
    return true;
}

bool recording_key(const SDL_KeyboardEvent& k) {
    if (!is_sym(k, SDLK_F9)) return false;
    record_key();
    mark_panels_showing(&PanelKind::shows_takes);
    return true;
}

bool midi_file_key(const SDL_KeyboardEvent& k) {
    if (!is_sym(k, SDLK_F10)) return false;
    midi_key();
    return true;
}

// Shift+P is a pattern key (redo a sound edit).
bool play_key(const SDL_KeyboardEvent& k) {
    if (!is_sym(k, SDLK_p) || k.keysym.unicode == 'P') return false;
    desk::request_play_toggle();
    mark_panels_showing(&PanelKind::shows_play_state);
    return true;
}

// "`", as in synthterm: the rack's swing to the next amount of its round, wherever the
// pointer is; the tempo line shows it, and the panel under the pointer says it.
bool rack_swing_key(const SDL_KeyboardEvent& k) {
    if (!desk::rack_swing_key(k.keysym.unicode)) return false;
    mark_panels_showing(&PanelKind::shows_play_state);
    const int p = panel_under_pointer(panels, state.x, state.y);
    show_message(p == NO_PANEL ? nullptr : panels[static_cast<size_t>(p)],
                 "Rack swing " + std::to_string(desk::Rack_Swing.get()) + " %");
    return true;
}

// Pan and swing, as in synthterm: F12 / F11 move the pan and "|" the swing of the panel
// under the pointer (no control on the panels: their layout stays as it is); a message
// says where they are now.
bool mix_key(const SDL_KeyboardEvent& k) {
    const int ch = k.keysym.unicode;
    const char typed[2] = {static_cast<char>(ch > 0 && ch < 128 ? ch : 0), '\0'};
    const char* key = is_sym(k, SDLK_F12) ? "F12" : is_sym(k, SDLK_F11) ? "F11" : typed;
    if (key[0] == '\0') return false;
    const int p = panel_under_pointer(panels, state.x, state.y);
    if (p == NO_PANEL) return false;
    INSTRUMENT_GUI& panel = *panels[static_cast<size_t>(p)];
    bool moved = false;
    desk::sound_edits().edit(panel, [&] { moved = desk::instrument_mix_key(panel, key); });
    if (!moved) return false;
    show_message(&panel, desk::mix_text(panel));
    return true;
}

bool reference_key(const SDL_KeyboardEvent& k);

// The window's keys, in the order they are tried (the first that takes a key acts) and
// listed by the key reference; a key none takes goes to the pattern keys.
struct WindowKey {
    const char* keys;
    const char* what;
    bool (*act)(const SDL_KeyboardEvent& k);  // true when the key is this row's
};
constexpr WindowKey kWindowKeys[] = {
    {"?", "this key reference; again: next page", &reference_key},
    {"Escape", "quit (asks once over unsaved changes)", &escape_key},
    {"p", "play / stop the rack", &play_key},
    {"l / m", "tempo a beat per minute up / down", &tempo_key},
    {"{ / }", "master level a decibel down / up", &level_key},
    {"=", "join / leave the Ableton Link session", &link_key},
    {"F1", "full screen on / off", &full_screen_key},
    {"F2", "print every panel's layout", &dump_key},
    {"F3 / F4", "load / save the whole rack", &rack_box_key},
    {"F9", "start / stop recording what you hear", &recording_key},
    {"F10", "write the loop to a MIDI file", &midi_file_key},
    {"F12 / F11", "pan the panel under the pointer right / left", &mix_key},
    {"|", "the swing of the panel under the pointer: 50-54-58-62-66-71-75 %", &mix_key},
    {"`", "the rack's swing: 50-54-58-62-66-71-75 %", &rack_swing_key},
};

std::vector<KeyLine> reference_lines() {
    std::vector<KeyLine> lines;
    for (const WindowKey& key : kWindowKeys) lines.push_back({key.keys, key.what});
    lines.push_back({"Ctrl+Z / Ctrl+Y", "undo / redo the last pattern edit"});
    for (const desk::AutomationKeyHelp& a : desk::automation_key_help())
        lines.push_back({a.keys, a.what});
    for (const desk::PatternKeyHelp& p : desk::pattern_key_help())
        lines.push_back({std::string(1, static_cast<char>(p.ch)), p.what});
    lines.push_back({"Insert / Delete", "the pattern a step longer / shorter (1-32, then 255)"});
    lines.push_back({"PgDn / PgUp", "the step keys' next / previous page of steps"});
    lines.push_back({"Shift+click", "a drum's step key: velocity normal, accent, soft, off"});
    for (const desk::PatternKeyHelp& p : desk::gesture_key_help())
        lines.push_back({std::string(1, static_cast<char>(p.ch)),
                         std::string("over a note knob: its step's ") + p.what});
    lines.push_back({"Ctrl+click", "a note knob: its step's accent (+Shift slide, +Alt tie)"});
    for (const desk::PatternKeyHelp& p : desk::bank_key_help())
        lines.push_back({std::string(1, static_cast<char>(p.ch)), p.what});
    for (const desk::PatternKeyHelp& p : desk::song_page_key_help())
        lines.push_back(
            {std::string(1, static_cast<char>(p.ch)), std::string("song strip: ") + p.what});
    return lines;
}

// "?" opens the reference over the panel under the pointer (the first one when the
// pointer is over none) and turns its pages.
bool reference_key(const SDL_KeyboardEvent& k) {
    if (k.keysym.unicode != '?') return false;
    INSTRUMENT_GUI* shown = key_page().owner();
    if (shown != nullptr) {
        key_page().next_page();
        mark_panel_of(shown);
        return true;
    }
    if (panels.empty()) return true;
    const int p = panel_under_pointer(panels, state.x, state.y);
    INSTRUMENT_GUI& owner = *panels[p == NO_PANEL ? 0 : static_cast<size_t>(p)];
    key_page().open(owner, reference_lines());
    mark_panel_of(&owner);
    return true;
}

// While the reference is open Escape closes it; any other key but "?" closes it too, and
// then acts as usual. Shift and the other modifiers pressed alone (Shift comes before the
// "?" it types) leave it open.
bool reference_open_key(const SDL_KeyboardEvent& k) {
    INSTRUMENT_GUI* shown = key_page().owner();
    const bool modifier = k.keysym.sym >= SDLK_NUMLOCK && k.keysym.sym <= SDLK_COMPOSE;
    if (shown == nullptr || k.keysym.unicode == '?' || modifier) return false;
    key_page().close();
    mark_panel_of(shown);
    return is_sym(k, SDLK_ESCAPE);
}

void key_down(const SDL_KeyboardEvent& k) {
    if (name_box_key(k) || reference_open_key(k)) return;
    if (automation_key(k)) return;  // before the others: the key after "^" is its choice
    if (strip_key(k)) return;
    for (const WindowKey& key : kWindowKeys)
        if (key.act(k)) return;
    pattern_key(k);
}

// A pattern notice "n_BEEP_p" shows pattern p on the panel of instrument n; a step
// notice "n_BEEP_s" marks a powered panel changed, so its step light follows the music
// (an unpowered panel stays as it is). The whole numbers are read, so patterns from 100
// up show right too. The text is released whatever it says.
void notice(const SDL_UserEvent& u) {
    char* text = static_cast<char*>(u.data1);
    int instrument = 0, value = 0;
    if (text != nullptr && std::sscanf(text, "%d_BEEP_%d", &instrument, &value) == 2 &&
        value >= 0) {
        const int p = find_panel_by_instrument(panels, instrument);
        if (p != NO_PANEL && u.code == 1) {
            panels[static_cast<size_t>(p)]->show_pattern(value);
            mark_panel_changed(p);
        } else if (p != NO_PANEL && u.code == 0 && panels[static_cast<size_t>(p)]->Power == 1) {
            mark_panel_changed(p);
        } else if (p != NO_PANEL && u.code == desk::kControlNotice) {
            // A controller changed values behind the panel's back: lamps and pointers follow.
            panels[static_cast<size_t>(p)]->show_values();
            mark_panel_changed(p);
        }
    }
    std::free(text);
}

void resize(const SDL_ResizeEvent& r) {
    if (input_actions.resize(r.w, r.h) == 0) {
        std::fprintf(stderr, "Could not get a surface after resize: %s\n", SDL_GetError());
        input_actions.quit(1);
        return;
    }
    set_window_size(r.w, r.h);
    window_exposed = true;
}

}  // namespace

// Until the program puts the window's own in place (window_actions.h): nothing but the
// ends of the process.
InputActions input_actions = {[](int) {},
                              [](int, int) {},
                              [](int status) { std::exit(status); },
                              [] {},
                              [](int, int) { return 1; },
                              [] {}};
std::vector<int> changed_panels;
bool close_requested = false;
bool window_exposed = false;
bool notice_taken = false;

// The main loop indexes panels with what it finds here: NO_PANEL, or anything else
// outside the list, is never put in.
void mark_panel_changed(int index) {
    if (index < 0 || static_cast<size_t>(index) >= panels.size()) return;
    for (int i : changed_panels)
        if (i == index) return;
    changed_panels.push_back(index);
}

void reset_input_state() {
    state = PointerState{};
    changed_panels.clear();
    close_requested = false;
    window_exposed = false;
    set_window_size(WINDOW_WIDTH, WINDOW_HEIGHT);
    desk::song_page().reset();
}

int handle_input() {
    changed_panels.clear();
    SDL_Event e;
    if (SDL_PollEvent(&e) == 0) return 0;
    handle_event(e);
    return 1;
}

void handle_event(const SDL_Event& e) {
    last_event = e;
    // Step and pattern notices are drawn by the light watch; a controller's is drawn here.
    notice_taken = e.type == SDL_USEREVENT && e.user.code != desk::kControlNotice;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            motion(e.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
            button_down(e.button);
            break;
        // A wheel notch comes as a press and a release of its own button: it ends no drag.
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_WHEELUP && e.button.button != SDL_BUTTON_WHEELDOWN)
                button_up();
            break;
        case SDL_KEYDOWN:
            key_down(e.key);
            break;
        case SDL_VIDEORESIZE:
            resize(e.resize);
            break;
        case SDL_USEREVENT:
            notice(e.user);
            break;
        case SDL_VIDEOEXPOSE:
            window_exposed = true;
            break;
        // A close request ends the main loop, which then closes the streams and the library.
        case SDL_QUIT:
            close_requested = true;
            break;
        default:
            break;  // activation, window-manager events and the rest change nothing
    }
}
