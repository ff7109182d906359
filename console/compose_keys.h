// synthterm's keys for writing music, beside the plain 1 Hz keys: note mode (the step
// keys move a semitone), undo and redo of the selected instrument's pattern edits, the
// pattern tools and the generator; and the lines that show them. The keys are listed in
// the README. Thread: user interface.
#pragma once

#include <cstdio>

#include "console/key_help.h"
#include "console/keys.h"
#include "engine/instrument.h"

namespace console {

bool note_mode();  // the step keys of notes move by a semitone instead of 1 Hz

// Acts on a key of this set; false for any other key.
bool compose_key(term::INSTRUMENT& selected, const Key& key);
KeyHelps compose_key_help();      // note mode and the pattern keys
KeyHelps automation_key_helps();  // recorded knob moves (rack/automation_keys.h)
// The automation keys, and the key that follows "^" whatever else it would do.
bool automation_key(term::INSTRUMENT& selected, const Key& key);

// Under a melodic instrument's status: its steps' note names, aligned under its notes.
void print_note_names(term::INSTRUMENT& instrument, FILE* out);
// Under a drum: its steps' velocities and its noise, when it has any.
void print_drum_line(term::INSTRUMENT& instrument, FILE* out);
// The note mode and the generator's settings, with the seed that makes the next line again.
void print_compose_line(FILE* out);

}  // namespace console
