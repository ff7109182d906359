// synthterm's rack on a terminal too small for every status: the selected instrument's
// status as the full screen prints it, every other instrument on one line of its own
// (its power switch and its steps). Thread: user interface.
#pragma once

#include <string>

#include "console/key_map.h"

namespace console {

// "   TB303-1 [*] >C3  C2  ---": the power switch, then each step's note (">" on the step
// playing, "---" a rest), or a drum's steps as its status shows them.
std::string summary_line(term::INSTRUMENT& instrument);

// The rack in list order: the selected instrument between separators, the others as
// summary lines.
void print_compact_rack(const Rack& rack);

}  // namespace console
