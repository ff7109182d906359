// The characters both programs give recorded knob moves (synthterm reads them from the
// terminal, synthdesk from the key's character, acting on the panel under the pointer), so
// the two teach the same keys: "@" recording on and off; "^" then a second key: s clears
// the section playing, i the selected instrument's lanes in it, p the lane of its
// parameter last moved, u undoes the last recorded pass or clear (any other key leaves
// all as it was; it is taken, not passed on). Listed in the key references and the README.
#pragma once

#include <string>
#include <vector>

#include "engine/instrument.h"

namespace SYNTH_NS {

// Acts for a character of this set (or the one after "^"); true if it took it, with what
// happened in `said`.
bool apply_automation_key(INSTRUMENT& selected, int ch, std::string* said);

// Every key of the set ("@", "^ s", ...) with what it does, in the order of the key
// references.
struct AutomationKeyHelp {
    const char* keys;
    const char* what;
};
const std::vector<AutomationKeyHelp>& automation_key_help();

// "   AUTOMATION REC" while recording, else "": the tempo line's lamp.
const char* automation_lamp();

}  // namespace SYNTH_NS
