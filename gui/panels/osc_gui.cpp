#include "gui/panels/osc_gui.h"

#include <cstring>
#include <string>

#include "engine/compose/note_names.h"
#include "engine/transport/play_state.h"
#include "engine/transport/sync_state.h"
#include "gui/panels/bindings.h"
#include "gui/panels/step_gestures.h"
#include "gui/panels/take_out.h"
#include "rack/automation_keys.h"
#include "rack/pattern_keys.h"
#include "rack/sync_texts.h"
#include "sound/fsound.h"

using desk::OSC;

namespace {

const desk::ParamRows& osc_rows() { return desk::kind_param_rows("OSC"); }

constexpr int OSC_STEPS = 8;  // note knobs SLD_0_NOTE..SLD_7_NOTE

// The first step the note knobs turn: the page of steps the keys are on (PageDown).
int page_of(const desk::INSTRUMENT& i) { return desk::step_key_offset(i, OSC_STEPS); }
// In the title bar: the play state right of PLAY; tempo over source between MIDI and ARM.
constexpr float kPlayStateX = 272.0f;
constexpr float kLineY = 14.0f;
constexpr float kTempoX = 606.0f;
constexpr float kTempoY = 8.0f;
constexpr float kSourceY = 16.0f;

// Under a note knob whose readout is not up: its note's name over its frequency, each
// centred, as narrow as the knobs stand.
void print_note_lines(const SPRITE& knob, float hz) {
    const std::string name = synth::note_name(hz);
    char hertz[16];
    std::snprintf(hertz, sizeof hertz, "%.1f", static_cast<double>(hz));
    constexpr float kHalfAdvance = 2.0f;  // half a small character, in pixels
    const float top = WINDOW_ROWS - knob.y - 19;
    canvas_print(FontSize::Small, knob.x - kHalfAdvance * static_cast<float>(name.size()), top,
                 "%s", name.c_str());
    canvas_print(FontSize::Small, knob.x - kHalfAdvance * static_cast<float>(std::strlen(hertz)),
                 top - 7, "%s", hertz);
}

}  // namespace

OSC_GUI::OSC_GUI(const char* name, int x, int y, int id) : INSTRUMENT_GUI(name, x, y, id) {
    load_layout();
}

int OSC_GUI::load_layout() {
    INSTRUMENT_GUI::load_layout();
    load_script(kScript);
    return 1;
}

void OSC_GUI::own_event(const PANEL_EVENT& e) {
    if (e.widget == nullptr) return;
    SPRITE& w = *e.widget;
    const char* name = w.instance_name;
    if (e.kind == 1) {
        if (contains(name, "SLD") && contains(name, "NOTE") &&
            apply_gesture_click(*this, e, digit_at(name, 4)))
            return;
        if (e.input.type != SDL_MOUSEBUTTONUP) return;
        // Waveform-type buttons: 1 -> 2 -> 3 -> 1.
        const bool type_button = apply_selector_click(*this, osc_rows(), name) != 0;
        if (!type_button && contains(name, "BUTTON_TOGGLE_"))
            apply_switch_click(*this, osc_rows(), w);
        if (contains(name, "BUTTON_RECORD")) record_key();
        if (contains(name, "BUTTON_EXPORT_MIDI")) midi_key();
        if (contains(name, "BUTTON_PLAY")) desk::request_play_toggle();
        return;
    }
    // Note knob k (the digit at position 4 of "SLD_k_NOTE"): step k of the page of steps
    // the keys are on (PageDown).
    if (contains(name, "SLD") && contains(name, "NOTE")) {
        apply_note_event(Notes[page_of(*this) + digit_at(name, 4)], e);
        return;
    }
    apply_knob_event(*this, osc_rows(), e);
}

bool OSC_GUI::step_key(int ch, std::string* said) {
    return apply_gesture_key(*this, lookup, OSC_STEPS, ch, said);
}

void OSC_GUI::show_values() {
    INSTRUMENT_GUI::show_values();
    show_switches(*this, osc_rows(), lookup);
    show_knob_angles(*this, osc_rows(), lookup);
    show_note_angles();
}

// The note knobs follow the notes, whatever changed them (a tool, undo).
void OSC_GUI::show_note_angles() {
    char item[NAME_SIZE];
    for (int i = 0; i < OSC_STEPS; ++i) {
        std::snprintf(item, sizeof item, "SLD_%1d_NOTE", i);
        if (SPRITE* w = lookup.matching(item)) w->angle = trunc_to_int(Notes[page_of(*this) + i]);
    }
}

int OSC_GUI::refresh() {
    // The REC lamp: a recording may have been started or stopped by a key meanwhile.
    if (SPRITE* rec = lookup.matching("BUTTON_RECORD"))
        rec->set_name(recording_now() ? "CHK_2_ON" : "CHK_2_OFF");
    // The PLAY lamp and the rack's tempo line: the play state may change by key or MIDI.
    if (SPRITE* play = lookup.matching("BUTTON_PLAY"))
        play->set_name(desk::playing() ? "CHK_2_ON" : "CHK_2_OFF");
    show_note_angles();
    INSTRUMENT_GUI::refresh();
    char text[32];
    desk::tempo_text(text, sizeof text);
    canvas_print(FontSize::Small, x + kTempoX, WINDOW_ROWS - (y + kTempoY), "%s", text);
    desk::source_text(text, sizeof text);
    canvas_print(FontSize::Small, x + kTempoX, WINDOW_ROWS - (y + kSourceY), "%s", text);
    // While the JACK server is away nothing plays, whatever the play state says.
    const bool gone = fsound::output_status().state == fsound::OutputState::Gone;
    canvas_print(FontSize::Small, x + kPlayStateX, WINDOW_ROWS - (y + kLineY), "%s%s",
                 gone ? "JACK server gone" : desk::play_state_text(), desk::automation_lamp());
    char item[NAME_SIZE];
    for (int i = 0; i < OSC_STEPS; ++i) {
        std::snprintf(item, sizeof item, "SLD_%1d_NOTE", i);
        const SPRITE* w = lookup.matching(item);
        if (w == nullptr) continue;
        const float hz = Notes[page_of(*this) + i];
        if (w->pressed == 1 || w->hover != 0)
            show_note_readout(*w, hz, w->pressed == 1);
        else
            print_note_lines(*w, hz);
    }
    if (pattern_length() > OSC_STEPS)
        canvas_print(FontSize::Small, x + kPlayStateX, WINDOW_ROWS - (y + kLineY + 8.0f),
                     "NOTES: STEPS %d-%d OF %d", page_of(*this) + 1, page_of(*this) + OSC_STEPS,
                     pattern_length());
    show_step_attrs(*this, lookup, OSC_STEPS, 33.0f);  // under the name and Hz lines
    print_knob_readouts(*this, osc_rows(), lookup);
    print_selector_readouts(*this, osc_rows(), lookup);
    return 1;
}
