// A Note On or Off on an instrument's channel: a Note On strikes a TB808's drum, and the
// notes still held transpose a TB303's line (to no transposition when none is held).
// Used by the rack and by the plug-ins alike. Bounded time: safe in the process callback.
#pragma once

#include "engine/instrument.h"
#include "rack/midi/held_notes.h"
#include "rack/midi/message.h"

namespace SYNTH_NS {

void play_note(INSTRUMENT& instrument, midi::HeldNotes& held, const midi::Message& m);

}  // namespace SYNTH_NS
