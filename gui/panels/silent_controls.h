// Controls that change nothing the voice plays. The panels share one layout of the
// common chain, but the drum voice leaves its envelope, LFO and noise stages out and the
// OSC voice its noise stage, and the OSC plays a single pattern, so its pattern keys
// choose nothing. Those controls still work (their values are kept, saved and shown);
// they are drawn dimmed, with their labels, so that nobody turns them and waits for a
// change.
#pragma once

#include "engine/instrument.h"

// True for a control of a panel of this kind ("TB808", "OSC", "TB303") that the voice
// does not hear, by the widget's instance name.
bool silent_control(const char* kind_name, const char* instance_name);
// The same for a panel's instrument as it is set now: a drum with its noise mixed in hears
// the noise switch, level and range knobs (its noise voice takes them).
bool silent_control(desk::INSTRUMENT& instrument, const char* instance_name);

// The colour a dimmed control and its label are drawn in (the others are drawn white).
constexpr int kDimmed = 96;
