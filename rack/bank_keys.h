// The bank keys both programs give the instrument selected (synthterm) or under the
// pointer (synthdesk): the next or previous pattern of its bank, queued to the bar line;
// the pattern playing copied into the first empty slot; the power switch flipped at the
// next bar line. And the line that shows the bank: which slots hold something, which
// plays, which waits.
#pragma once

#include <string>
#include <vector>

#include "engine/instrument.h"
#include "rack/pattern_keys.h"

namespace SYNTH_NS {

// The characters, each named once here (the help, the tests and the README follow them).
constexpr int kNextPatternKey = '\'', kPreviousPatternKey = '"', kCopyToEmptyKey = '&',
              kPowerAtBarKey = '%';

// Acts on the instrument for a character of the set: true if it is one. `said` gets a
// word for what may not show (the slot copied into, a full bank).
bool apply_bank_key(INSTRUMENT& instrument, int ch, std::string* said);

// "BANK TB303-1  [1] 2 <3> .  .  ...  POWER AT THE BAR": [playing], <waiting>, a
// number where a slot holds something, a dot where it is empty; the slots past the last
// used one and the waiting one are left out but for one empty slot.
std::string bank_line(INSTRUMENT& instrument);

bool is_bank_key(int ch);  // one of the set (they act with the song page open too)

const std::vector<PatternKeyHelp>& bank_key_help();

}  // namespace SYNTH_NS
