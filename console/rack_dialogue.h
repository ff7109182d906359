// synthterm's rack dialogues (F3 loads a rack file, F4 saves one) and the question, at
// start, whether to restore the rack an earlier run kept. They run on the console like
// the state-file dialogues: clear the screen, list the ".rack" files of the working
// directory, ask for a name. A name cut at a blank or past 79 characters is never used:
// the dialogue says so and touches no file.
//
// Thread: user interface. They block while the user types; the music plays on.
#pragma once

#include <cstdio>
#include <string>

#include "console/key_map.h"

namespace console {

void load_rack_dialogue(Rack& rack, FILE* in, FILE* out);
void save_rack_dialogue(Rack& rack, FILE* in, FILE* out);

// When rack.keeper holds a rack kept by an earlier run: restores it at once if `restore`
// (the --restore option), else asks, and restores it on "r"; any other key moves it
// aside. `read_key` waits for one key. Returns what to tell the user ("" when nothing
// was kept).
std::string offer_kept_rack(Rack& rack, bool restore, int (*read_key)(), FILE* out);

}  // namespace console
