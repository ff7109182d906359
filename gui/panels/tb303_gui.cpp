#include "gui/panels/tb303_gui.h"

#include <cstring>

#include "gui/panels/bindings.h"
#include "gui/panels/name_box.h"
#include "gui/panels/step_gestures.h"

using desk::TB303;

namespace {

// Parameter knobs: on this panel dragging up raises.
const desk::ParamRows& bass_rows() { return desk::kind_param_rows("TB303"); }

constexpr int TB303_STEPS = 16;  // note knobs SLD_0_NOTE..SLD_15_NOTE
// Waveform display picture of OSC_TYPE 1, 2, 3.
constexpr const char* WAVE_PICTURES[] = {"DISP_SIN", "DISP_SAW", "DISP_TRI"};

// Step number of a note knob: the digits at positions 4 and 5, read like atoi
// ("SLD_3_NOTE" gives 3, "SLD_12_NOTE" 12; a non-digit at position 4 gives 0).
int note_step(const char* name) {
    if (std::strlen(name) < 5 || name[4] < '0' || name[4] > '9') return 0;
    const int first = name[4] - '0';
    return (name[5] >= '0' && name[5] <= '9') ? first * 10 + (name[5] - '0') : first;
}

}  // namespace

TB303_GUI::TB303_GUI(const char* name, int x, int y, int id) : INSTRUMENT_GUI(name, x, y, id) {
    load_layout();
}

int TB303_GUI::load_layout() {
    INSTRUMENT_GUI::load_layout();
    load_script(kScript);
    return 1;
}

void TB303_GUI::own_event(const PANEL_EVENT& e) {
    if (e.widget == nullptr) return;
    SPRITE& w = *e.widget;
    const char* name = w.instance_name;
    if (e.kind == 1) {
        if (contains(name, "SLD") && contains(name, "NOTE") &&
            apply_gesture_click(*this, e, note_step(name)))
            return;
        if (e.input.type == SDL_MOUSEBUTTONUP) own_click(w);
        return;
    }
    if (!contains(name, "SLD")) return;
    if (contains(name, "NOTE")) {
        // The digits allow up to 99; the bank row holds kPatternSteps steps.
        apply_note_event(cell(note_step(name)), e);
        return;
    }
    apply_knob_event(*this, bass_rows(), e);
}

bool TB303_GUI::step_key(int ch, std::string* said) {
    return apply_gesture_key(*this, lookup, TB303_STEPS, ch, said);
}

// Disk buttons open the name box over this panel, unless it is open over another panel
// (which would keep showing it until its next drawing); the waveform button or its
// display step the waveform and show it on the display.
void TB303_GUI::own_click(SPRITE& widget) {
    const char* name = widget.instance_name;
    const bool load = contains(name, "BUTTON_DISK_LOAD");
    if (load || contains(name, "BUTTON_DISK_SAVE")) {
        if (name_box().owner() == nullptr || name_box().owner() == this)
            name_box().open(*this, load ? DiskAction::Load : DiskAction::Save);
        return;
    }
    if (!contains(name, "BUTTON_TOGGLE_OSC_TYPE") && !contains(name, "DISP_")) return;
    set_OSC_Type_Next();
    show_wave();
}

void TB303_GUI::show_wave() {
    if (SPRITE* display = lookup.matching("DISP_")) {
        const int type = OSC_TYPE;
        if (type >= 1 && type <= 3) display->set_name(WAVE_PICTURES[type - 1]);
    }
}

void TB303_GUI::show_values() {
    INSTRUMENT_GUI::show_values();
    show_knob_angles(*this, bass_rows(), lookup);
    show_note_angles();
    show_wave();
}

int TB303_GUI::refresh() {
    INSTRUMENT_GUI::refresh();
    print_knob_readouts(*this, bass_rows(), lookup);
    print_selector_readouts(*this, bass_rows(), lookup);
    char item[NAME_SIZE];
    for (int i = 0; i < TB303_STEPS; ++i) {
        std::snprintf(item, sizeof item, "SLD_%1d_NOTE", i);
        const SPRITE* w = lookup.matching(item);
        if (w == nullptr || (w->pressed != 1 && w->hover == 0)) continue;
        show_note_readout(*w, cell(i), w->pressed == 1);
    }
    show_note_angles();
    show_step_attrs(*this, lookup, TB303_STEPS, 20.0f);  // under the knob and its label
    if (name_box().owner() == this) name_box().draw();   // over everything of the panel
    return 1;
}

void TB303_GUI::show_note_angles() {
    char name[NAME_SIZE];
    for (int n = 0; n < TB303_STEPS; ++n) {
        std::snprintf(name, sizeof name, "SLD_%d_NOTE_INSTRUMENT_%d", n, id.get());
        if (SPRITE* w = lookup.exact(name)) w->angle = trunc_to_int(cell(n));
    }
}
