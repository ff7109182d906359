#include "gui/panels/tb808_gui.h"

#include "gui/panels/bindings.h"

using desk::TB808;

namespace {

using D = const TB808&;

// Drum knobs: dragging down raises.
const KNOB_BINDING<TB808> DRUM_KNOBS[] = {
    {"SLD_PARAM1", "PARAM1", -1, 0, nullptr, &TB808::set_DRUM_FACTOR_1_Raise, &TB808::set_DRUM_FACTOR_1_Lower,
     [](D p) { return p.DRUM_FACTOR_1 / 100; },  // integer division toward zero
     "%4d", [](D p) { return double(p.DRUM_FACTOR_1); }, true},
    {"SLD_PARAM2", "PARAM2", -1, 0, nullptr, &TB808::set_DRUM_FACTOR_2_Raise, &TB808::set_DRUM_FACTOR_2_Lower,
     [](D p) { return trunc_to_int(p.DRUM_FACTOR_2 * 1000.0f); }, "%0.4f",
     [](D p) { return double(p.DRUM_FACTOR_2); }, false},
    {"SLD_PARAM3", "PARAM3", -1, 0, nullptr, &TB808::set_DRUM_FACTOR_3_Raise, &TB808::set_DRUM_FACTOR_3_Lower,
     [](D p) { return trunc_to_int(p.DRUM_FACTOR_3 * 1.0f); }, "%3.0f",
     [](D p) { return double(p.DRUM_FACTOR_3); }, false},
    {"SLD_PARAM4", "PARAM4", -1, 0, nullptr, &TB808::set_DRUM_FACTOR_4_Raise, &TB808::set_DRUM_FACTOR_4_Lower,
     [](D p) { return trunc_to_int(p.DRUM_FACTOR_4 * 10.0f); }, "%3.1f",
     [](D p) { return double(p.DRUM_FACTOR_4); }, false},
};

constexpr int SEQ_DIGIT_OFFSET = 4;  // "SEQ_3": the step digit four places after the S
constexpr int SEQ_KEYS = 8;          // BUTTON_TOGGLE_SEQ_0..7

}  // namespace

TB808_GUI::TB808_GUI(const char* name, int x, int y, int id) : INSTRUMENT_GUI(name, x, y, id) {
    load_layout();
}

int TB808_GUI::load_layout() {
    INSTRUMENT_GUI::load_layout();
    load_script("RC/TB808.RC");
    return 1;
}

// A click on a step button toggles that step of the pattern playing now; its key shows
// the new state. The keys are not updated when the pattern changes.
void TB808_GUI::own_event(const PANEL_EVENT& e) {
    if (e.widget == nullptr) return;
    SPRITE& w = *e.widget;
    if (e.kind == 0) {
        apply_knob_event<TB808>(*this, DRUM_KNOBS, count_of(DRUM_KNOBS), e);
        return;
    }
    if (e.input.type != SDL_MOUSEBUTTONUP || !contains(w.instance_name, "BUTTON_TOGGLE_")) return;
    const int p = text_position(w.instance_name, "SEQ");
    if (p < 0) return;
    const int step = digit_at(w.instance_name, p + SEQ_DIGIT_OFFSET);
    toggle_cell(step);
    w.set_name(cell(step) == 1 ? STEP_ON : STEP_OFF);
}

// The step keys show the pattern playing now.
void TB808_GUI::show_values() {
    INSTRUMENT_GUI::show_values();
    show_knob_angles<TB808>(*this, DRUM_KNOBS, count_of(DRUM_KNOBS), lookup);
    char item[NAME_SIZE];
    for (int step = 0; step < SEQ_KEYS; ++step) {
        std::snprintf(item, sizeof item, "BUTTON_TOGGLE_SEQ_%d", step);
        if (SPRITE* w = lookup.matching(item)) w->set_name(cell(step) == 1 ? STEP_ON : STEP_OFF);
    }
}

int TB808_GUI::refresh() {
    INSTRUMENT_GUI::refresh();
    print_knob_readouts<TB808>(*this, DRUM_KNOBS, count_of(DRUM_KNOBS), lookup);
    return 1;
}
