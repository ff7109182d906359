#include "gui/panels/bindings.h"

#include <cstring>

#include "engine/compose/note_names.h"

using desk::INSTRUMENT;

bool is_knob(const ParamRow& row) {
    // A row without an item has no widget, and this test keeps its null name out of the lookups.
    return row.widget.item != nullptr &&
           (row.type == ParamType::Real || row.type == ParamType::Integer);
}

namespace {

bool is_switch(const ParamRow& row) {
    return row.widget.item != nullptr && row.type == ParamType::Toggle;
}

bool is_selector(const ParamRow& row) {
    return row.widget.item != nullptr && row.type == ParamType::Enumeration;
}

const char* switch_picture(const ParamRow& row, INSTRUMENT& instrument) {
    // Only exactly 1 shows as on; any other value shows as off.
    return row.get(instrument, 0) == 1.0f ? SWITCH_ON : SWITCH_OFF;
}

}  // namespace

bool widget_matches(const ParamRow& row, const char* instance) {
    const desk::ParamWidget& w = row.widget;
    if (!contains(instance, w.family)) return false;
    // A negative position skips the digit test. digit_at gives 0 for a non-digit or past the end,
    // so a row numbered 0 also matches a name with no digit there.
    if (w.position >= 0 && digit_at(instance, w.position) != w.number) return false;
    return w.also == nullptr || contains(instance, w.also);
}

// Integers divide, truncating toward zero; reals are scaled in single precision.
int knob_angle(const ParamRow& row, INSTRUMENT& instrument) {
    const desk::ParamWidget& w = row.widget;
    const float v = row.get(instrument, 0);
    // With divisor 100 and offset 5, a value of 250 gives 2 + 5 = 7. A divisor of 0 selects the
    // scaled form below.
    if (w.divisor != 0) return static_cast<int>(v) / w.divisor + static_cast<int>(w.offset);
    return trunc_to_int(v * w.scale + w.offset);
}

int apply_knob_event(INSTRUMENT& instrument, const ParamRows& rows, const PANEL_EVENT& e) {
    const char* instance = e.widget->instance_name;
    const bool down = contains(e.event_name, "DOWN");
    const bool up = !down && contains(e.event_name, "UP");
    if (!down && !up) return 0;
    int acted = 0;
    for (const ParamRow* row : rows) {
        // The row is raised when the direction agrees with down_raises: down with true, or up with
        // false. The two mixed cases lower it.
        if (!is_knob(*row) || !widget_matches(*row, instance)) continue;
        (down == row->down_raises ? row->raise : row->lower)(instrument);
        e.widget->angle = knob_angle(*row, instrument);
        acted = 1;
    }
    return acted;
}

int apply_note_event(synth::sreal& note, const PANEL_EVENT& e) {
    constexpr float kHzPerPixel = 1.0f;
    // The semitone names are tested first, so they win even over a DOWN or UP inside the same
    // name.
    if (contains(e.event_name, SEMITONE_HIGHER))
        note = synth::semitone_up(note);
    else if (contains(e.event_name, SEMITONE_LOWER))
        note = synth::semitone_down(note);
    else if (contains(e.event_name, "DOWN"))
        note = note - kHzPerPixel;
    else if (contains(e.event_name, "UP"))
        note = note + kHzPerPixel;
    else
        return 0;
    // The angle takes whole hertz, 110.7 giving 110, while the note keeps its fraction.
    e.widget->angle = trunc_to_int(note);
    return 1;
}

void show_note_readout(const SPRITE& knob, float hz, bool held) {
    show_readout_text(knob, synth::note_readout(hz).c_str(), held);
}

void print_knob_readouts(INSTRUMENT& instrument, const ParamRows& rows, WidgetIndex& lookup) {
    for (const ParamRow* row : rows) {
        if (!is_knob(*row)) continue;
        SPRITE* w = lookup.matching(row->widget.item);
        if (w == nullptr || (w->pressed != 1 && w->hover == 0)) continue;
        const float v = row->get(instrument, 0);
        char text[64];
        // The argument type must agree with the row's format: an int conversion for integer rows,
        // a floating one for the rest.
        if (row->is_integer())
            std::snprintf(text, sizeof text, row->widget.format, static_cast<int>(v));
        else
            std::snprintf(text, sizeof text, row->widget.format, static_cast<double>(v));
        show_readout(*w, text, w->pressed == 1);
    }
}

int apply_switch_click(INSTRUMENT& instrument, const ParamRows& rows, SPRITE& widget) {
    const ParamRow* last = nullptr;
    for (const ParamRow* row : rows) {
        // Only the family is compared, not position or number, so one click can toggle several
        // rows.
        if (!is_switch(*row) || !contains(widget.instance_name, row->widget.family)) continue;
        row->raise(instrument);
        last = row;
    }
    if (last == nullptr) return 0;
    widget.set_name(switch_picture(*last, instrument));
    return 1;
}

void show_switches(INSTRUMENT& instrument, const ParamRows& rows, WidgetIndex& lookup) {
    for (const ParamRow* row : rows)
        if (is_switch(*row))
            for (SPRITE* w : lookup.containing(row->widget.item))
                w->set_name(switch_picture(*row, instrument));
}

void show_knob_angles(INSTRUMENT& instrument, const ParamRows& rows, WidgetIndex& lookup) {
    for (const ParamRow* row : rows)
        if (is_knob(*row))
            if (SPRITE* w = lookup.matching(row->widget.item))
                w->angle = knob_angle(*row, instrument);
}

int apply_selector_click(INSTRUMENT& instrument, const ParamRows& rows, const char* instance) {
    int acted = 0;
    for (const ParamRow* row : rows)
        if (is_selector(*row) && contains(instance, row->widget.family)) {
            row->raise(instrument);
            acted = 1;
        }
    return acted;
}

void print_selector_readouts(INSTRUMENT& instrument, const ParamRows& rows, WidgetIndex& lookup) {
    for (const ParamRow* row : rows) {
        if (!is_selector(*row)) continue;
        const SPRITE* w = lookup.matching(row->widget.item);
        if (w == nullptr || w->pressed != 1) continue;
        char text[16];
        std::snprintf(text, sizeof text, row->widget.format,
                      static_cast<int>(row->get(instrument, 0)));
        show_readout(*w, text, true);
    }
}
