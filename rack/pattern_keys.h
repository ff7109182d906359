// The characters both programs give the pattern tools, undo / redo and the generator's
// settings (synthterm reads them from the terminal, synthdesk from the key's character),
// so the two teach the same keys. Listed in the README.
#pragma once

#include <string>
#include <vector>

#include "engine/compose/pattern_edits.h"

namespace SYNTH_NS {

// Acts on the instrument for a character of this set: true if it is one.
bool apply_pattern_key(INSTRUMENT& instrument, int ch);

// Every character of the set with what it does, in the order of the key references.
struct PatternKeyHelp {
    int ch;
    const char* what;
};
const std::vector<PatternKeyHelp>& pattern_key_help();

// A bass line's step attributes (step_attrs.h): ' accent, ~ slide, _ tie. Switches that
// attribute of step `step` of the pattern playing on or off, as one edit for undo, and
// says what it did (or why nothing: a kind without them). False for another character.
bool apply_gesture_key(INSTRUMENT& instrument, int step, int ch, std::string* said);
// The same for one attribute bit.
bool toggle_step_attr(INSTRUMENT& instrument, int step, int32_t bit, std::string* said);
const std::vector<PatternKeyHelp>& gesture_key_help();

}  // namespace SYNTH_NS
