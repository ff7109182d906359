// The console dialogues that load and save the state of one instrument: clear the
// screen, list the state files (".sta") of the current directory, ask for a file name,
// then read or write the instrument's record. Built once per engine generation
// (dialogue_term, dialogue_desk).
//
// Thread: user interface. They block while the user types; the instrument's stream keeps
// playing, and a load changes the live instrument field by field.
#pragma once

#include <cstdio>

#include "engine/instrument.h"

namespace SYNTH_NS {

// On the console (standard input and output). Each returns 1, which callers ignore.
int load_machine_state(INSTRUMENT* instrument);
int save_machine_state(INSTRUMENT* instrument);

// The same dialogues on the given streams.
int load_machine_state(INSTRUMENT* instrument, FILE* in, FILE* out);
int save_machine_state(INSTRUMENT* instrument, FILE* in, FILE* out);

}  // namespace SYNTH_NS
