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

// The pattern's length and the step keys' page, on keys outside the characters (synthterm
// and synthdesk alike): Insert / Delete a step longer / shorter, PageDown / PageUp the
// next / previous page of steps.
enum class StepKey { Longer, Shorter, NextPage, PreviousPage };
bool apply_step_key(INSTRUMENT& instrument, StepKey key);
struct StepKeyHelp {
    StepKey key;
    const char* what;
};
const std::vector<StepKeyHelp>& step_key_help();

// The page of the step keys: a row of `keys` step keys (or buttons) edits steps
// offset + 1 .. offset + keys of the pattern playing, the page StepKey turns. The page is
// the rack's; one past an instrument's pattern reads as its first page.
int step_key_offset(const INSTRUMENT& instrument, int keys);
int step_key_page();
int step_keys_of(const INSTRUMENT& instrument);  // its kind's row of step keys (8 a drum)

// The pattern lengths a key reaches: 1 .. 32 a step at a time, then the bank's whole 255.
int longer_pattern(int steps);
int shorter_pattern(int steps);
// A bass line's step attributes (step_attrs.h): ' accent, ~ slide, _ tie. Switches that
// attribute of step `step` of the pattern playing on or off, as one edit for undo, and
// says what it did (or why nothing: a kind without them). False for another character.
bool apply_gesture_key(INSTRUMENT& instrument, int step, int ch, std::string* said);
// The same for one attribute bit.
bool toggle_step_attr(INSTRUMENT& instrument, int step, int32_t bit, std::string* said);
const std::vector<PatternKeyHelp>& gesture_key_help();

}  // namespace SYNTH_NS
