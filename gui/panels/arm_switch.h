// The ARM switch of every panel: arms the instrument for recording from a MIDI keyboard
// (rack/midi/recording.h). While it is armed and the rack is stopped the step lights
// show the step entry point instead of the held step.
#pragma once

#include "gui/panels/instrument_gui.h"

// True if `widget` is the ARM switch (then the click is taken).
bool click_arm(INSTRUMENT_GUI& panel, const SPRITE& widget);
// The switch's picture and, in step entry, the entry step's light.
void show_arm(INSTRUMENT_GUI& panel);
// The step light a drawing shows, from 1: in step entry (armed, the rack stopped) the
// step the next note fills, else the step playing.
int lit_step(const INSTRUMENT_GUI& panel);
