// Control bindings: how a widget, recognised by substrings of its instance name, acts on
// the instrument and shows the result. Each panel lists its controls in tables of these
// rows, so adding a knob or a switch is one row.
#pragma once

#include <cstdio>

#include "engine/instrument.h"
#include "gui/panels/panel_canvas.h"
#include "gui/panels/panel_event.h"
#include "gui/panels/readout.h"
#include "gui/toolkit/sprite.h"
#include "gui/toolkit/widget_index.h"

// 1 when text contains part anywhere.
inline bool contains(const char* text, const char* part) { return text_position(text, part) >= 0; }

// The decimal digit at position pos of text; 0 for a non-digit or a position past the end.
int digit_at(const char* text, int pos);

// Pictures of the switches and step keys.
constexpr const char* SWITCH_ON = "CHK_2_ON";
constexpr const char* SWITCH_OFF = "CHK_2_OFF";
constexpr const char* STEP_ON = "CHK_1_ON";
constexpr const char* STEP_OFF = "CHK_1_OFF";

// An on/off switch of class P (an instrument part).
template <class P>
struct SWITCH_BINDING {
    const char* key;      // the instance name contains this
    void (P::*toggle)();  // the instrument operation
    synth::sint P::*state;  // the switch it toggles, shown as SWITCH_ON / SWITCH_OFF
};

// A knob of class P, turned by dragging: one pixel of drag is one operation.
template <class P>
struct KNOB_BINDING {
    const char* item;       // layout item name: refresh finds the knob by it
    const char* family;     // the instance name contains this ...
    int position;           // ... and, if position >= 0, the digit `number` there
    int number;
    const char* also;       // ... and this too (nullptr: no second test)
    int (P::*down)();       // operation per pixel dragged down ("SLD_DOWN")
    int (P::*up)();         // operation per pixel dragged up ("SLD_UP")
    int (*angle)(const P&); // knob angle in degrees after a step
    const char* format;     // readout printed while the knob is held
    double (*value)(const P&);  // the value the readout prints
    bool integer;           // the readout format takes an int
};

template <class P>
bool knob_matches(const KNOB_BINDING<P>& k, const char* instance) {
    if (!contains(instance, k.family)) return false;
    if (k.position >= 0 && digit_at(instance, k.position) != k.number) return false;
    return k.also == nullptr || contains(instance, k.also);
}

// A named event for a knob: "DOWN" in the name runs `down`, else "UP" runs `up`; then
// the knob's angle follows the value. Every row that matches acts. Returns 1 if one did.
template <class P>
int apply_knob_event(P& part, const KNOB_BINDING<P>* rows, int count, const PANEL_EVENT& e) {
    const char* instance = e.widget->instance_name;
    const bool down = contains(e.event_name, "DOWN");
    const bool up = !down && contains(e.event_name, "UP");
    if (!down && !up) return 0;
    int acted = 0;
    for (int i = 0; i < count; ++i) {
        const KNOB_BINDING<P>& k = rows[i];
        if (!knob_matches(k, instance)) continue;
        (part.*(down ? k.down : k.up))();
        e.widget->angle = k.angle(part);
        acted = 1;
    }
    return acted;
}

// Readouts of the knobs held or under the pointer (readout.h).
template <class P>
void print_knob_readouts(const P& part, const KNOB_BINDING<P>* rows, int count,
                         WIDGET_INDEX& lookup) {
    for (int i = 0; i < count; ++i) {
        const KNOB_BINDING<P>& k = rows[i];
        SPRITE* w = lookup.matching(k.item);
        if (w == nullptr || (w->pressed != 1 && w->hover == 0)) continue;
        const double v = k.value(part);
        char text[64];
        if (k.integer)
            std::snprintf(text, sizeof text, k.format, static_cast<int>(v));
        else
            std::snprintf(text, sizeof text, k.format, v);
        show_readout(*w, text, w->pressed == 1);
    }
}

// A click on a switch: every row whose key the name contains toggles; the picture then
// shows the last switch toggled. Returns 1 if one matched.
template <class P>
int apply_switch_click(P& part, const SWITCH_BINDING<P>* rows, int count, SPRITE& widget) {
    const SWITCH_BINDING<P>* last = nullptr;
    for (int i = 0; i < count; ++i) {
        if (!contains(widget.instance_name, rows[i].key)) continue;
        (part.*rows[i].toggle)();
        last = &rows[i];
    }
    if (last == nullptr) return 0;
    widget.set_name((part.*last->state) == 1 ? SWITCH_ON : SWITCH_OFF);
    return 1;
}

// Every switch picture from its switch, as a click would have left it.
// A widget that several rows match shows the last of them.
template <class P>
void show_switches(const P& part, const SWITCH_BINDING<P>* rows, int count, WIDGET_INDEX& lookup) {
    for (int i = 0; i < count; ++i)
        for (SPRITE* w : lookup.containing(rows[i].key))
            w->set_name((part.*rows[i].state) == 1 ? SWITCH_ON : SWITCH_OFF);
}

// Every knob turned to the angle of its value, as a drag would have left it.
template <class P>
void show_knob_angles(const P& part, const KNOB_BINDING<P>* rows, int count, WIDGET_INDEX& lookup) {
    for (int i = 0; i < count; ++i)
        if (SPRITE* w = lookup.matching(rows[i].item)) w->angle = rows[i].angle(part);
}

template <class T, int N>
constexpr int count_of(const T (&)[N]) { return N; }
