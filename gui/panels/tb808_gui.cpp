#include "gui/panels/tb808_gui.h"

#include "engine/voices/drum_velocity.h"
#include "gui/panels/bindings.h"
#include "gui/panels/compose_readout.h"
#include "rack/link/session.h"
#include "rack/mix_level.h"
#include "rack/pattern_keys.h"
#include "sound/pacer.h"

using desk::TB808;

namespace {

// Drum knobs: dragging down raises.
const desk::ParamRows& drum_rows() { return desk::kind_param_rows("TB808"); }

constexpr int SEQ_DIGIT_OFFSET = 4;  // "SEQ_3": the step digit four places after the S
constexpr int SEQ_KEYS = 8;          // BUTTON_TOGGLE_SEQ_0..7
constexpr float kLevelX = 560.0f;    // the master level's readout on the title bar
constexpr float kLevelY = 8.0f;
constexpr float kClipY = 16.0f;
constexpr float kMarkBelow = 20.0f;  // a step key's velocity mark, under its lamp
constexpr float kPageX = 30.0f;      // the steps the keys show, above them
constexpr float kPageY = 34.0f;

}  // namespace

TB808_GUI::TB808_GUI(const char* name, int x, int y, int id) : INSTRUMENT_GUI(name, x, y, id) {
    load_layout();
}

int TB808_GUI::load_layout() {
    INSTRUMENT_GUI::load_layout();
    load_script(kScript);
    return 1;
}

// A click on a step button toggles that step of the pattern playing now, on the page of
// steps the keys are on (PageDown); with Shift held it steps the velocity round instead. Its
// key shows the new state.
void TB808_GUI::own_event(const PANEL_EVENT& e) {
    if (e.widget == nullptr) return;
    SPRITE& w = *e.widget;
    if (e.kind == 0) {
        apply_knob_event(*this, drum_rows(), e);
        return;
    }
    if (e.input.type == SDL_MOUSEBUTTONUP && contains(w.instance_name, "BUTTON_LINK")) {
        link_sync::toggle();
        w.set_name(link_sync::joined() ? "CHK_2_ON" : "CHK_2_OFF");
        return;
    }
    if (e.input.type != SDL_MOUSEBUTTONUP || !contains(w.instance_name, "BUTTON_TOGGLE_")) return;
    const int p = text_position(w.instance_name, "SEQ");
    if (p < 0) return;
    const int step =
        digit_at(w.instance_name, p + SEQ_DIGIT_OFFSET) + desk::step_key_offset(*this, SEQ_KEYS);
    if ((SDL_GetModState() & KMOD_SHIFT) != 0)
        velocity(step) = synth::next_velocity(velocity(step));
    else
        toggle_cell(step);
    w.set_name(cell(step) == 1 ? STEP_ON : STEP_OFF);
}

void TB808_GUI::show_values() {
    INSTRUMENT_GUI::show_values();
    show_knob_angles(*this, drum_rows(), lookup);
    show_step_keys();
}

// The step keys show the pattern playing now, whatever changed it (a pattern change, a
// tool, undo, MIDI), so a click on a lit key always turns its hit off.
void TB808_GUI::show_step_keys() {
    char item[NAME_SIZE];
    const int offset = desk::step_key_offset(*this, SEQ_KEYS);
    for (int key = 0; key < SEQ_KEYS; ++key) {
        std::snprintf(item, sizeof item, "BUTTON_TOGGLE_SEQ_%d", key);
        if (SPRITE* w = lookup.matching(item))
            w->set_name(cell(offset + key) == 1 ? STEP_ON : STEP_OFF);
    }
}

// Under each step key its velocity when it is not a plain hit ('A' accent, 's' soft, '-'
// off), and the page of steps the keys show when the pattern is longer than they are.
void TB808_GUI::print_step_marks() {
    char item[NAME_SIZE];
    const int offset = desk::step_key_offset(*this, SEQ_KEYS);
    for (int key = 0; key < SEQ_KEYS; ++key) {
        std::snprintf(item, sizeof item, "BUTTON_TOGGLE_SEQ_%d", key);
        const int32_t level = velocity(offset + key);
        SPRITE* w = lookup.matching(item);
        if (w == nullptr || level == synth::kVelocityNormal) continue;
        canvas_print(FontSize::Small, w->x - 2.0f, WINDOW_ROWS - (w->y + kMarkBelow), "%c",
                     synth::velocity_char(level));
    }
    if (pattern_length() > SEQ_KEYS)
        canvas_print(FontSize::Small, x + kPageX, WINDOW_ROWS - (y + kPageY), "STEPS %d-%d OF %d",
                     offset + 1, offset + SEQ_KEYS, pattern_length());
}

int TB808_GUI::refresh() {
    // The LINK lamp: the session may have been joined or left by a key or the other drum panel.
    if (SPRITE* link = lookup.matching("BUTTON_LINK"))
        link->set_name(link_sync::joined() ? "CHK_2_ON" : "CHK_2_OFF");
    show_step_keys();
    INSTRUMENT_GUI::refresh();
    print_step_marks();
    print_knob_readouts(*this, drum_rows(), lookup);
    print_generator(x + 240, WINDOW_ROWS - y - 88);
    // The master level and its clip lamp, in the title bar's room between LINK and ARM.
    canvas_print(FontSize::Small, x + kLevelX, WINDOW_ROWS - (y + kLevelY), "MASTER %+d dB",
                 mix_level::level_db());
    if (mix_level::clip_lit(fsound::monotonic_ns()))
        canvas_print(FontSize::Small, x + kLevelX, WINDOW_ROWS - (y + kClipY), "CLIP");
    return 1;
}
