// synthterm's recording keys and the armed instrument's line under its status:
//   w      arms or disarms the selected instrument for recording from a MIDI keyboard
//   space  while it is armed and the rack is stopped, a rest at the step entry point
#pragma once

#include <cstdio>

#include "console/key_help.h"
#include "console/keys.h"
#include "engine/instrument.h"

namespace console {

// True if the key is one of these (then nothing else is done with it).
bool arm_key(term::INSTRUMENT& selected, const Key& key);
KeyHelps arm_key_help();
// Nothing for an instrument not armed (the status lines stay as they were).
void print_armed(const term::INSTRUMENT& instrument, std::FILE* out);

}  // namespace console
