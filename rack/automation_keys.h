// The characters both programs give recorded knob moves (synthterm reads them from the
// terminal, synthdesk from the key's character, acting on the panel under the pointer), so
// the two teach the same keys: recording on and off, clearing the section playing, the
// selected instrument's lanes in it or the lane of its parameter last moved, and undo of
// the last recorded pass or clear. Listed in the key references and the README.
#pragma once

#include <string>
#include <vector>

#include "engine/instrument.h"
#include "rack/pattern_keys.h"

namespace SYNTH_NS {

// Acts for a character of this set; true if it is one, with what happened in `said`.
bool apply_automation_key(INSTRUMENT& selected, int ch, std::string* said);

// Every character of the set with what it does, in the order of the key references.
const std::vector<PatternKeyHelp>& automation_key_help();

// "   AUTOMATION REC" while recording, else "": the tempo line's lamp.
const char* automation_lamp();

}  // namespace SYNTH_NS
