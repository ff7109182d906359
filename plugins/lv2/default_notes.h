// The default notes of a TB303 come from the C library's generator, unseeded; inside a host
// that generator's state is the host's, so each new plugin would start with other notes.
// The plugin fills them again from a generator of its own in the unseeded state: every new
// TB303 plugin starts with the notes of the first TB303 of a fresh program.
//
// A new TB808 plugin plays a beat (the program's own TB808 starts empty): a kick on every
// beat, so a drum inserted in a DAW sounds as soon as the transport rolls.
#pragma once

#include "engine/instrument.h"

namespace plugin {

void fill_default_notes(desk::INSTRUMENT& bass);  // every pattern of a TB303's bank
// The MIDI note number of step `step` of a new TB303's first pattern, and of a new OSC.
int default_note_number(int step);
int default_osc_note_number(int step);

bool default_hit(int step);
void fill_default_beat(desk::INSTRUMENT& drum);  // the first pattern of a TB808

}  // namespace plugin
