// synthterm's tracker entry: while it is on, a row of the keyboard is a piano octave and
// each key writes its note into the selected instrument's entry step, which then moves
// on (after the pattern's last step, back to the first), as step entry from a MIDI
// keyboard does; a drum takes a hit for any note. Off, every key keeps its meaning.
//   O        tracker entry on (from step 1) / off
//   q2w3er5t6y7u i   C C# D D# E F F# G G# A A# B of the entry octave, and the next C
//   space    a rest (an empty step; a drum's step cleared)
//   { / }    the entry octave down / up (0 to 8)
// Each note or rest is one edit: undo takes it back alone. Thread: user interface.
#pragma once

#include <cstdio>

#include "console/key_help.h"
#include "console/keys.h"
#include "engine/instrument.h"

namespace console {

constexpr const char* kPianoKeys = "q2w3er5t6y7ui";

// True if the key is one of these (then nothing else is done with it).
bool tracker_key(term::INSTRUMENT& selected, const Key& key);
bool tracker_entry();  // on or off
KeyHelps tracker_key_help();

// "TRACKER [*] octave 2, next step 3 ...": the entry's state for the selected instrument.
void print_tracker_line(const term::INSTRUMENT& selected, FILE* out);

}  // namespace console
