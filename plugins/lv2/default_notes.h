// The default notes of a TB303 come from the C library's generator, unseeded; inside a host
// that generator's state is the host's, so each new plugin would start with other notes.
// The plugin fills them again from a generator of its own in the unseeded state: every new
// TB303 plugin starts with the notes of the first TB303 of a fresh program.
#pragma once

#include "engine/instrument.h"

namespace plugin {

void fill_default_notes(desk::TB303& bass);

}  // namespace plugin
