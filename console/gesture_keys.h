// synthterm's keys for a line's step attributes (accent, slide, tie): each switches one
// attribute of the selected TB303's or OSC's entry step - the step tracker entry writes
// next, shown on the TRACKER line - on or off, as one edit that undo takes back. Set the
// step's gestures, then type its note: the note keeps them.
//   '   accent: the step louder and brighter (Accent_Amount)
//   ~   slide: the step's note glides into the next step's (Slide_Time)
//   _   tie: the step holds the note before it
// The row of attributes shows under the note names once a step has one.
// Thread: user interface.
#pragma once

#include <cstdio>

#include "console/key_help.h"
#include "console/keys.h"
#include "engine/instrument.h"

namespace console {

// True if the key is one of these (then nothing else is done with it).
bool gesture_key(term::INSTRUMENT& selected, const Key& key);
KeyHelps gesture_key_help();

// "GESTURES:" and each step's three columns (A accent, S slide, T tie, '.' none), aligned
// under the note names; nothing while no step playing has an attribute.
void print_step_attrs(term::INSTRUMENT& instrument, FILE* out);

}  // namespace console
