// INSTRUMENT_GUI: construction, the event queue, the common controls (switches, knobs,
// pattern and bank buttons) and the layout.
#include "gui/panels/instrument_gui.h"

#include <cstdio>
#include <cstring>

#include "gui/panels/bindings.h"

using desk::INSTRUMENT;

namespace {

// The six switches every instrument has.
const SWITCH_BINDING<INSTRUMENT> COMMON_SWITCHES[] = {
    {"BUTTON_TOGGLE_POWER_INSTRUMENT_", &INSTRUMENT::set_Power_Toggle, &INSTRUMENT::Power},
    {"BUTTON_TOGGLE_FILTER_INSTRUMENT_", &INSTRUMENT::set_Filter_Toggle, &INSTRUMENT::Filter},
    {"BUTTON_TOGGLE_ENVELOPPE_INSTRUMENT_", &INSTRUMENT::set_Enveloppe_Toggle, &INSTRUMENT::Enveloppe},
    {"BUTTON_TOGGLE_DISTORT_INSTRUMENT_", &INSTRUMENT::set_Distort_Toggle, &INSTRUMENT::Distort},
    {"BUTTON_TOGGLE_NOISE_INSTRUMENT_", &INSTRUMENT::set_Noise_Toggle, &INSTRUMENT::Noise},
    {"BUTTON_TOGGLE_LFO_INSTRUMENT_", &INSTRUMENT::set_LFO_Toggle, &INSTRUMENT::LFO},
};

using I = const INSTRUMENT&;

// The common knobs. Dragging down raises (the operations' own steps), except the cut-off,
// whose Raise subtracts. The knob number is the digit at position 4 of "SLD_n_BASE",
// 10 of "SLD_NOISE_n" and 8 of "SLD_LFO_n".
const KNOB_BINDING<INSTRUMENT> COMMON_KNOBS[] = {
    {"SLD_1_BASE", "BASE", 4, 1, nullptr, &INSTRUMENT::set_Volume_Raise, &INSTRUMENT::set_Volume_Lower,
     [](I p) { return trunc_to_int(p.Volume * 360.0f - 45.0f); },  // 0.5 -> 135
     "%2.2f ", [](I p) { return double(p.Volume); }, false},
    {"SLD_2_BASE", "BASE", 4, 2, nullptr, &INSTRUMENT::set_Filter_Level_Raise,
     &INSTRUMENT::set_Filter_Level_Lower,
     [](I p) { return trunc_to_int(p.Filter_Level * 18.0f - 45.0f); },
     "%3.1f", [](I p) { return double(p.Filter_Level); }, false},
    {"SLD_3_BASE", "BASE", 4, 3, nullptr, &INSTRUMENT::set_Filter_HiCutOff_Raise,
     &INSTRUMENT::set_Filter_HiCutOff_Lower,
     [](I p) { return p.Filter_HiCutOff / 50 - 45; },  // integer division toward zero
     "%6d", [](I p) { return double(p.Filter_HiCutOff); }, true},
    {"SLD_4_BASE", "BASE", 4, 4, nullptr, &INSTRUMENT::set_Enveloppe_Level_Raise,
     &INSTRUMENT::set_Enveloppe_Level_Lower,
     [](I p) { return trunc_to_int(p.Enveloppe_Level * 360.0f - 45.0f); },
     "%2.1f", [](I p) { return double(p.Enveloppe_Level); }, false},
    {"SLD_5_BASE", "BASE", 4, 5, nullptr, &INSTRUMENT::set_Distort_Level_Raise,
     &INSTRUMENT::set_Distort_Level_Lower,
     [](I p) { return trunc_to_int(p.Distort_Level * 360.0f - 45.0f); },
     "%3.1f", [](I p) { return double(p.Distort_Level); }, false},
    {"SLD_6_BASE", "BASE", 4, 6, nullptr, &INSTRUMENT::set_DISTORT_PARAM_1_Raise,
     &INSTRUMENT::set_DISTORT_PARAM_1_Lower,
     [](I p) { return trunc_to_int(p.DISTORT_PARAM_1 * 50.0f - 45.0f); },
     "%3.1f", [](I p) { return double(p.DISTORT_PARAM_1); }, false},
    {"SLD_7_BASE", "BASE", 4, 7, nullptr, &INSTRUMENT::set_DISTORT_PARAM_2_Raise,
     &INSTRUMENT::set_DISTORT_PARAM_2_Lower,
     [](I p) { return trunc_to_int(p.DISTORT_PARAM_2 * 5.0f - 45.0f); },
     "%3.1f", [](I p) { return double(p.DISTORT_PARAM_2); }, false},
    {"SLD_NOISE_1", "SLD_NOISE", 10, 1, nullptr, &INSTRUMENT::set_NOISE_PARAM_1_Raise,
     &INSTRUMENT::set_NOISE_PARAM_1_Lower,
     [](I p) { return trunc_to_int(p.NOISE_PARAM_1 * 360.0f - 45.0f); },
     "%3.3f", [](I p) { return double(p.NOISE_PARAM_1); }, false},
    {"SLD_NOISE_2", "SLD_NOISE", 10, 2, nullptr, &INSTRUMENT::set_NOISE_PARAM_2_Raise,
     &INSTRUMENT::set_NOISE_PARAM_2_Lower, [](I p) { return trunc_to_int(p.NOISE_PARAM_2); },
     "%3.3f", [](I p) { return double(p.NOISE_PARAM_2); }, false},
    {"SLD_NOISE_3", "SLD_NOISE", 10, 3, nullptr, &INSTRUMENT::set_NOISE_PARAM_3_Raise,
     &INSTRUMENT::set_NOISE_PARAM_3_Lower, [](I p) { return trunc_to_int(p.NOISE_PARAM_3); },
     "%3.3f", [](I p) { return double(p.NOISE_PARAM_3); }, false},
    {"SLD_LFO_1", "SLD_LFO", 8, 1, nullptr, &INSTRUMENT::set_LFO_PARAM_1_Raise,
     &INSTRUMENT::set_LFO_PARAM_1_Lower,
     [](I p) { return trunc_to_int(p.LFO_PARAM_1 * 360.0f - 45.0f); },
     "%3.3f", [](I p) { return double(p.LFO_PARAM_1); }, false},
    {"SLD_LFO_2", "SLD_LFO", 8, 2, nullptr, &INSTRUMENT::set_LFO_PARAM_2_Raise,
     &INSTRUMENT::set_LFO_PARAM_2_Lower,
     [](I p) { return trunc_to_int(p.LFO_PARAM_2 * 360.0f - 45.0f); },
     "%3.3f", [](I p) { return double(p.LFO_PARAM_2); }, false},
    {"SLD_LFO_3", "SLD_LFO", 8, 3, nullptr, &INSTRUMENT::set_LFO_PARAM_3_Raise,
     &INSTRUMENT::set_LFO_PARAM_3_Lower, [](I p) { return trunc_to_int(p.LFO_PARAM_3); },
     "%3.3f", [](I p) { return double(p.LFO_PARAM_3); }, false},
};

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

int INSTRUMENT_GUI::handle_events() {
    handle_common_events();
    for_each_event([this](const PANEL_EVENT& e) { own_event(e); });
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
    if (contains(widget.instance_name, "BUTTON_PATTERN_")) {
        pattern_click(widget);
        return;
    }
    if (contains(widget.instance_name, "BUTTON_TOGGLE_"))
        apply_switch_click<INSTRUMENT>(*this, COMMON_SWITCHES, count_of(COMMON_SWITCHES), widget);
}

// BUTTON_PATTERN_1..8 (character 16 is '_') pick pattern d - 1 of the bank now playing;
// BUTTON_PATTERN_11..14 pick the first pattern of bank n - 11.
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
    set_Next_Pattern(request);
}

void INSTRUMENT_GUI::common_named(const PANEL_EVENT& e) {
    if (contains(e.event_name, "TOUCH_IN")) e.widget->hover = 1;
    if (contains(e.event_name, "TOUCH_OUT")) e.widget->hover = 0;
    apply_knob_event<INSTRUMENT>(*this, COMMON_KNOBS, count_of(COMMON_KNOBS), e);
}

void INSTRUMENT_GUI::show_values() {
    show_switches<INSTRUMENT>(*this, COMMON_SWITCHES, count_of(COMMON_SWITCHES), lookup);
    show_knob_angles<INSTRUMENT>(*this, COMMON_KNOBS, count_of(COMMON_KNOBS), lookup);
    show_step(Step + 1);
    show_pattern(Pattern);
}

int INSTRUMENT_GUI::load_layout() {
    std::printf("ID %d \n", object_id);
    return 1;
}

LAYOUT_TARGET INSTRUMENT_GUI::layout_target() { return LAYOUT_TARGET{kind_name, x, y, &widgets}; }

void INSTRUMENT_GUI::load_script(const char* path) { load_rc(layout_target(), path, kind_name, id); }

int INSTRUMENT_GUI::dump_layout() { return ::dump_layout(layout_target()); }

void print_common_readouts(const INSTRUMENT& part, WIDGET_INDEX& lookup) {
    print_knob_readouts<INSTRUMENT>(part, COMMON_KNOBS, count_of(COMMON_KNOBS), lookup);
}
