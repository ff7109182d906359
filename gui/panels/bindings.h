// Control bindings: how a widget, recognised by substrings of its instance name, acts on
// the instrument and shows the result. Each panel lists its controls in tables of these
// rows, so adding a knob or a switch is one row.
#pragma once

#include <cstdio>

#include "engine/tables/param_table.h"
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

// The controls of parameter rows (engine/param_table.h): a knob is the widget of a Real or
// Integer row, a switch that of a Toggle row, a selector button that of an Enumeration row.
// Each panel hands the rows of its part (common or kind) to these functions, so a new
// control is one row of the table plus its item in the layout script.
using desk::ParamRow;
using desk::ParamRows;
using desk::ParamType;

bool is_knob(const ParamRow& row);
bool widget_matches(const ParamRow& row, const char* instance);
int knob_angle(const ParamRow& row, desk::INSTRUMENT& instrument);

// A named event for a knob: "DOWN" in the name runs the row's drag-down operation, else
// "UP" the other one; then the knob's angle follows the value. Every row that matches
// acts. Returns 1 if one did.
int apply_knob_event(desk::INSTRUMENT& instrument, const ParamRows& rows, const PANEL_EVENT& e);

// A named event for a step's note knob: "SLD_UP" / "SLD_DOWN" move the note 1 Hz (a pixel
// of drag), SEMITONE_HIGHER / SEMITONE_LOWER a semitone (the wheel, a drag with Shift);
// the knob's angle follows. Returns 1 if the event was one of these.
int apply_note_event(synth::sreal& note, const PANEL_EVENT& e);

// A note knob's readout, "A2 110.0" (readout.h).
void show_note_readout(const SPRITE& knob, float hz, bool held);

// Readouts of the knobs held or under the pointer (readout.h).
void print_knob_readouts(desk::INSTRUMENT& instrument, const ParamRows& rows, WidgetIndex& lookup);

// A click on a switch: every switch row whose item the name contains toggles; the picture
// then shows the last switch toggled. Returns 1 if one matched.
int apply_switch_click(desk::INSTRUMENT& instrument, const ParamRows& rows, SPRITE& widget);

// Every switch picture from its switch, as a click would have left it.
// A widget that several rows match shows the last of them.
void show_switches(desk::INSTRUMENT& instrument, const ParamRows& rows, WidgetIndex& lookup);

// Every knob turned to the angle of its value, as a drag would have left it.
void show_knob_angles(desk::INSTRUMENT& instrument, const ParamRows& rows, WidgetIndex& lookup);

// A click on a selector button steps its choice (1 -> 2 -> 3 -> 1). Returns 1 if one matched.
int apply_selector_click(desk::INSTRUMENT& instrument, const ParamRows& rows, const char* instance);

// The choice of each held selector button, printed over it.
void print_selector_readouts(desk::INSTRUMENT& instrument, const ParamRows& rows,
                             WidgetIndex& lookup);
