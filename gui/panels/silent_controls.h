// Controls that change nothing the voice plays. The panels share one layout of the
// common chain, but the drum voice leaves its envelope, LFO and noise stages out and the
// OSC voice its noise stage, and the OSC plays a single pattern, so its pattern keys
// choose nothing. Those controls still work (their values are kept, saved and shown);
// they are drawn dimmed, with their labels, so that nobody turns them and waits for a
// change.
#pragma once

struct PanelKind;

// The parts of the instance names of the controls a drum or an OSC voice does not hear
// (the panel kinds' lists, panel_kinds.h), each list ending in null.
extern const char* const kDrumSilent[];
extern const char* const kOscSilent[];

// True for a control of a panel of this kind that the voice does not hear, by the
// widget's instance name; false for a panel without a kind.
bool silent_control(const PanelKind* kind, const char* instance_name);

// The colour a dimmed control and its label are drawn in (the others are drawn white).
constexpr int kDimmed = 96;
