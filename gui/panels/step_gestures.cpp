#include "gui/panels/step_gestures.h"

#include <cstdio>

#include "engine/compose/pattern_edits.h"
#include "engine/compose/step_attrs.h"
#include "gui/panels/instrument_gui.h"
#include "gui/panels/panel_canvas.h"
#include "rack/pattern_keys.h"

namespace {

const SPRITE* note_knob(WidgetIndex& lookup, int step) {
    char item[NAME_SIZE];
    std::snprintf(item, sizeof item, "SLD_%1d_NOTE", step);
    return lookup.matching(item);
}

}  // namespace

bool apply_gesture_click(desk::INSTRUMENT& instrument, const PANEL_EVENT& e, int step) {
    const SDLMod mod = SDL_GetModState();
    if (e.input.type != SDL_MOUSEBUTTONDOWN || (mod & KMOD_CTRL) == 0) return false;
    const int32_t bit = (mod & KMOD_SHIFT) != 0 ? synth::kSlide
                        : (mod & KMOD_ALT) != 0 ? synth::kTie
                                                : synth::kAccent;
    std::string said;
    desk::toggle_step_attr(instrument, step, bit, &said);
    return true;
}

bool apply_gesture_key(desk::INSTRUMENT& instrument, WidgetIndex& lookup, int steps, int ch,
                       std::string* said) {
    for (int i = 0; i < steps; ++i) {
        const SPRITE* w = note_knob(lookup, i);
        if (w != nullptr && w->hover != 0) return desk::apply_gesture_key(instrument, i, ch, said);
    }
    return false;
}

void show_step_attrs(desk::INSTRUMENT& instrument, WidgetIndex& lookup, int steps, float below) {
    const synth::Pattern p = desk::read_pattern(instrument);
    if (!p.has_attrs) return;
    PanelCanvas& canvas = panel_canvas();
    canvas.colour(255, 120, 60);
    for (int i = 0; i < steps && i < synth::kPatternSteps; ++i) {
        const int32_t a = p.attrs[static_cast<size_t>(i)] & synth::kStepAttrsAll;
        const SPRITE* w = a != 0 ? note_knob(lookup, i) : nullptr;
        if (w == nullptr || w->pressed == 1 || w->hover != 0) continue;  // the readout is there
        char text[4];
        synth::step_attr_text(a, text);
        canvas.text(FontSize::Small, w->x - 6.0f, WINDOW_ROWS - (w->y + below), text);
    }
    canvas.colour(255, 255, 255);
}
