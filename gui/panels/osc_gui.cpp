#include "gui/panels/osc_gui.h"

#include "gui/panels/bindings.h"
#include "gui/panels/take_out.h"

using desk::OSC;

namespace {

using O = const OSC&;

const SWITCH_BINDING<OSC> OSC_SWITCHES[] = {
    {"BUTTON_TOGGLE_OSC1", &OSC::set_OSC1_Toggle, &OSC::OSC1_Toggle},
    {"BUTTON_TOGGLE_OSC2", &OSC::set_OSC2_Toggle, &OSC::OSC2_Toggle},
    {"BUTTON_TOGGLE_OSC3", &OSC::set_OSC3_Toggle, &OSC::OSC3_Toggle},
};

// Waveform-type buttons: 1 -> 2 -> 3 -> 1; the type is printed while the button is held.
struct TYPE_BUTTON {
    const char* key;          // item name, also the instance-name test
    void (OSC::*next)();
    synth::sint OSC::*type;
};
const TYPE_BUTTON TYPE_BUTTONS[] = {
    {"BUTTON_TOGGLE_OSC_1_TYPE", &OSC::set_OSC1_Type_Next, &OSC::OSC1_TYPE},
    {"BUTTON_TOGGLE_OSC_2_TYPE", &OSC::set_OSC2_Type_Next, &OSC::OSC2_TYPE},
    {"BUTTON_TOGGLE_OSC_3_TYPE", &OSC::set_OSC3_Type_Next, &OSC::OSC3_TYPE},
};

// Factor and offset knobs. The OSC's "Lower" operations add (a larger divisor lowers
// the partials), so dragging down runs Lower.
const KNOB_BINDING<OSC> OSC_KNOBS[] = {
    {"SLD_OSC1_FACTOR", "FACTOR", -1, 0, "OSC1", &OSC::set_OSC1_FACTOR_Lower, &OSC::set_OSC1_FACTOR_Raise,
     [](O p) { return trunc_to_int(p.OSC1_FACTOR * 3.0f); }, "%3.3f",
     [](O p) { return double(p.OSC1_FACTOR); }, false},
    {"SLD_OSC2_FACTOR", "FACTOR", -1, 0, "OSC2", &OSC::set_OSC2_FACTOR_Lower, &OSC::set_OSC2_FACTOR_Raise,
     [](O p) { return trunc_to_int(p.OSC2_FACTOR * 3.0f); }, "%3.3f",
     [](O p) { return double(p.OSC2_FACTOR); }, false},
    {"SLD_OSC3_FACTOR", "FACTOR", -1, 0, "OSC3", &OSC::set_OSC3_FACTOR_Lower, &OSC::set_OSC3_FACTOR_Raise,
     [](O p) { return trunc_to_int(p.OSC3_FACTOR * 3.0f); }, "%3.3f",
     [](O p) { return double(p.OSC3_FACTOR); }, false},
    {"SLD_OSC1_OFFSET", "OFFSET", -1, 0, "OSC1", &OSC::set_OSC1_OFFSET_Lower, &OSC::set_OSC1_OFFSET_Raise,
     [](O p) { return trunc_to_int(p.OSC1_OFFSET * 200.0f); }, "%4.4f",
     [](O p) { return double(p.OSC1_OFFSET); }, false},
    {"SLD_OSC2_OFFSET", "OFFSET", -1, 0, "OSC2", &OSC::set_OSC2_OFFSET_Lower, &OSC::set_OSC2_OFFSET_Raise,
     [](O p) { return trunc_to_int(p.OSC2_OFFSET * 200.0f); }, "%4.4f",
     [](O p) { return double(p.OSC2_OFFSET); }, false},
    {"SLD_OSC3_OFFSET", "OFFSET", -1, 0, "OSC3", &OSC::set_OSC3_OFFSET_Lower, &OSC::set_OSC3_OFFSET_Raise,
     [](O p) { return trunc_to_int(p.OSC3_OFFSET * 200.0f); }, "%4.4f",
     [](O p) { return double(p.OSC3_OFFSET); }, false},
};

constexpr int OSC_STEPS = 8;        // note knobs SLD_0_NOTE..SLD_7_NOTE
constexpr float NOTE_STEP = 1.0f;   // Hz per pixel of drag on a note knob

}  // namespace

OSC_GUI::OSC_GUI(const char* name, int x, int y, int id) : INSTRUMENT_GUI(name, x, y, id) {
    load_layout();
}

int OSC_GUI::load_layout() {
    INSTRUMENT_GUI::load_layout();
    load_script("RC/OSC.RC");
    return 1;
}

void OSC_GUI::own_event(const PANEL_EVENT& e) {
    if (e.widget == nullptr) return;
    SPRITE& w = *e.widget;
    const char* name = w.instance_name;
    if (e.kind == 1) {
        if (e.input.type != SDL_MOUSEBUTTONUP) return;
        bool type_button = false;
        for (const TYPE_BUTTON& t : TYPE_BUTTONS)
            if (contains(name, t.key)) {
                (this->*t.next)();
                type_button = true;
            }
        if (!type_button && contains(name, "BUTTON_TOGGLE_"))
            apply_switch_click<OSC>(*this, OSC_SWITCHES, count_of(OSC_SWITCHES), w);
        if (contains(name, "BUTTON_RECORD")) record_key();
        if (contains(name, "BUTTON_EXPORT_MIDI")) midi_key();
        return;
    }
    // Note knob of step k (the digit at position 4 of "SLD_k_NOTE"): 1 Hz per pixel.
    if (contains(name, "SLD") && contains(name, "NOTE")) {
        synth::sreal& note = Notes[digit_at(name, 4)];
        if (contains(e.event_name, "DOWN"))
            note = note - NOTE_STEP;
        else if (contains(e.event_name, "UP"))
            note = note + NOTE_STEP;
        else
            return;
        w.angle = trunc_to_int(note);
        return;
    }
    apply_knob_event<OSC>(*this, OSC_KNOBS, count_of(OSC_KNOBS), e);
}

void OSC_GUI::show_values() {
    INSTRUMENT_GUI::show_values();
    show_switches<OSC>(*this, OSC_SWITCHES, count_of(OSC_SWITCHES), lookup);
    show_knob_angles<OSC>(*this, OSC_KNOBS, count_of(OSC_KNOBS), lookup);
    char item[NAME_SIZE];
    for (int i = 0; i < OSC_STEPS; ++i) {
        std::snprintf(item, sizeof item, "SLD_%1d_NOTE", i);
        if (SPRITE* w = lookup.matching(item)) w->angle = trunc_to_int(Notes[i]);
    }
}

int OSC_GUI::refresh() {
    // The REC lamp: a recording may have been started or stopped by a key meanwhile.
    if (SPRITE* rec = lookup.matching("BUTTON_RECORD")) rec->set_name(recording_now() ? "CHK_2_ON" : "CHK_2_OFF");
    INSTRUMENT_GUI::refresh();
    char item[NAME_SIZE];
    for (int i = 0; i < OSC_STEPS; ++i) {
        std::snprintf(item, sizeof item, "SLD_%1d_NOTE", i);
        const SPRITE* w = lookup.matching(item);
        if (w == nullptr) continue;
        char text[16];
        std::snprintf(text, sizeof text, "%4.0f", double(Notes[i]));
        if (w->pressed == 1 || w->hover != 0)
            show_readout(*w, text, w->pressed == 1);
        else
            canvas_print(FontSize::Small, w->x - 10, WINDOW_ROWS - w->y - 20, "%s", text);
    }
    print_knob_readouts<OSC>(*this, OSC_KNOBS, count_of(OSC_KNOBS), lookup);
    for (const TYPE_BUTTON& t : TYPE_BUTTONS) {
        const SPRITE* w = lookup.matching(t.key);
        if (w == nullptr || w->pressed != 1) continue;
        char text[16];
        std::snprintf(text, sizeof text, "%d", (this->*t.type).get());
        show_readout(*w, text, true);
    }
    return 1;
}
