// The step attributes (accent, slide, tie: step_attrs.h) on a panel's note knobs
// SLD_k_NOTE, for the kinds whose steps have them (TB303, OSC): Ctrl + a press on a knob
// switches its step's accent (Ctrl + Shift its slide, Ctrl + Alt its tie) without
// turning it, the keys ' ~ _ do the same to the knob under the pointer, and each step's
// letters show under its knob. Every switch is a pattern edit (undo).
#pragma once

#include <string>

#include "engine/instrument.h"
#include "gui/panels/panel_event.h"
#include "gui/toolkit/widget_index.h"

// True if the record is a Ctrl + press, which then switched step `step`'s attribute.
bool apply_gesture_click(desk::INSTRUMENT& instrument, const PANEL_EVENT& e, int step);
// A gesture key on the one of the `steps` note knobs under the pointer; false if the key
// is not one or no note knob is pointed at. `said` tells what it did.
bool apply_gesture_key(desk::INSTRUMENT& instrument, WidgetIndex& lookup, int steps, int ch,
                       std::string* said);
// Each step's letters ("AS.") `below` pixels under its knob, unless its readout is up.
void show_step_attrs(desk::INSTRUMENT& instrument, WidgetIndex& lookup, int steps, float below);
