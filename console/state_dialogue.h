// The console dialogues that load and save the state of one instrument: clear the
// screen, list the state files (".sta") of the current directory, ask for a file name,
// then read or write the instrument's record. Built on synthterm's engine (dialogue_term).
//
// Thread: user interface. They block while the user types; the instrument's stream keeps
// playing, and a load changes the live instrument field by field.
#pragma once

#include <cstdio>
#include <string>

#include "engine/instrument.h"

namespace SYNTH_NS {

// On the console (standard input and output). Each returns 1, which callers ignore.
int load_machine_state(INSTRUMENT* instrument);
int save_machine_state(INSTRUMENT* instrument);

// Before a save over `name`: true when nothing is there, or a state or rack record of ours
// is and the user answers y; a file that is not one of ours is named and refused.
bool may_replace(FILE* in, FILE* out, const std::string& name);

// The same dialogues on the given streams.
int load_machine_state(INSTRUMENT* instrument, FILE* in, FILE* out);
int save_machine_state(INSTRUMENT* instrument, FILE* in, FILE* out);

}  // namespace SYNTH_NS
