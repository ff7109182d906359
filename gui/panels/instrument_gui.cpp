// INSTRUMENT_GUI: construction, the event queue, the common controls (switches, knobs,
// pattern and bank buttons) and the layout.
#include "gui/panels/instrument_gui.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "engine/compose/pattern_edits.h"
#include "engine/compose/sound_edits.h"
#include "gui/panels/arm_switch.h"
#include "gui/panels/bindings.h"

using desk::INSTRUMENT;

namespace {

constexpr int PATTERN_BANK_SIZE = 8;  // patterns per bank button
constexpr int FIRST_BANK_ITEM = 11;   // BUTTON_PATTERN_11 is the first bank

}  // namespace

int digit_at(const char* text, int pos) {
    if (pos < 0 || static_cast<size_t>(pos) >= std::strlen(text)) return 0;
    const char c = text[pos];
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

INSTRUMENT_GUI::INSTRUMENT_GUI(const char* name, int x, int y, int id)
    : BASE(static_cast<float>(x), static_cast<float>(y), 0.0f, name) {
    object_id = id;
}

INSTRUMENT_GUI::~INSTRUMENT_GUI() {
    free_events();
    for (SPRITE* w : widgets) delete w;
}

int INSTRUMENT_GUI::post_event(PANEL_EVENT* e) {
    events.push_front(e);
    return 1;
}

void INSTRUMENT_GUI::free_events() {
    for (PANEL_EVENT* e : events) delete e;
    events.clear();
}

// A press opens a gesture that its release closes, so a whole knob drag undoes at once
// (as a pattern edit or a sound edit); whatever else changes the pattern playing or the
// sound (a wheel turn, a step key, a switch) undoes event by event.
int INSTRUMENT_GUI::handle_events() {
    desk::PatternEdits& edits = desk::pattern_edits();
    bool pressed = false, released = false;
    for_each_event([&](const PANEL_EVENT& e) {
        pressed = pressed || (e.kind == 1 && e.input.type == SDL_MOUSEBUTTONDOWN);
        released = released || (e.kind == 1 && e.input.type == SDL_MOUSEBUTTONUP);
    });
    desk::SoundEdits& sounds = desk::sound_edits();
    if (pressed) {
        edits.begin(*this);
        sounds.begin(*this);
    }
    sounds.edit(*this, [&] {
        edits.edit(*this, [this] {
            handle_common_events();
            for_each_event([this](const PANEL_EVENT& e) { own_event(e); });
        });
    });
    if (released) {
        edits.end(*this);
        sounds.end(*this);
    }
    free_events();
    return 1;
}

void INSTRUMENT_GUI::handle_common_events() {
    for_each_event([this](const PANEL_EVENT& e) {
        if (e.widget == nullptr) return;
        if (e.kind == 1) {
            if (e.input.type == SDL_MOUSEBUTTONUP) common_click(*e.widget);
        } else {
            common_named(e);
        }
    });
}

void INSTRUMENT_GUI::common_click(SPRITE& widget) {
    if (click_arm(*this, widget)) return;
    if (contains(widget.instance_name, "BUTTON_PATTERN_")) {
        pattern_click(widget);
        return;
    }
    if (contains(widget.instance_name, "BUTTON_TOGGLE_"))
        apply_switch_click(*this, desk::common_param_rows(), widget);
}

// BUTTON_PATTERN_1..8 (character 16 is '_') pick pattern d - 1 of the bank now playing;
// BUTTON_PATTERN_11..14 pick the first pattern of bank n - 11. The pattern begins at the
// next bar line, from its first step; with Shift held, at the next step.
void INSTRUMENT_GUI::pattern_click(const SPRITE& widget) {
    const char* name = widget.instance_name;
    if (std::strlen(name) < 17) return;  // no room for the digits: not a pattern button
    int request;
    if (name[16] == '_') {
        request = digit_at(name, 15) - 1 + PATTERN_BANK_SIZE * (Pattern / PATTERN_BANK_SIZE);
    } else {
        const int n = digit_at(name, 15) * 10 + digit_at(name, 16);
        request = PATTERN_BANK_SIZE * (n - FIRST_BANK_ITEM);
    }
    if ((SDL_GetModState() & KMOD_SHIFT) != 0)
        set_Next_Pattern(request);
    else
        queue_pattern_to_bar(request);
}

void INSTRUMENT_GUI::common_named(const PANEL_EVENT& e) {
    if (contains(e.event_name, "TOUCH_IN")) e.widget->hover = 1;
    if (contains(e.event_name, "TOUCH_OUT")) e.widget->hover = 0;
    apply_knob_event(*this, desk::common_param_rows(), e);
}

void INSTRUMENT_GUI::show_values() {
    show_switches(*this, desk::common_param_rows(), lookup);
    show_knob_angles(*this, desk::common_param_rows(), lookup);
    show_step(Step + 1);
    show_pattern(Pattern);
    show_arm(*this);
}

int INSTRUMENT_GUI::load_layout() {
    std::printf("ID %d \n", object_id);
    return 1;
}

LayoutTarget INSTRUMENT_GUI::layout_target() { return LayoutTarget{kind_name, x, y, &widgets}; }

void INSTRUMENT_GUI::load_script(const char* path) {
    load_rc(layout_target(), path, kind_name, id);
}

int INSTRUMENT_GUI::dump_layout() { return ::dump_layout(layout_target()); }

void print_common_readouts(INSTRUMENT& part, WidgetIndex& lookup) {
    print_knob_readouts(part, desk::common_param_rows(), lookup);
}
