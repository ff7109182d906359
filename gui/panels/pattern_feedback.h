// What the window says after a pattern key that shows nothing by itself: a copy, an
// undo or redo with nothing to take back, a paste refused and why. Judged before the
// key acts, from the undo history and the clip as they are.
// Main thread only.
#pragma once

#include <string>

#include "engine/instrument.h"

// The message for the character `ch` about to act on `instrument`; "" for a key whose
// effect shows on the panel anyway.
std::string pattern_key_feedback(desk::INSTRUMENT& instrument, int ch);
