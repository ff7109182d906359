// Program Change n on an instrument's channel queues its pattern n.
//   desk generation: patterns 0 .. Pattern_Count - 1 of TB303 and TB808 are queued as a
//     pattern button queues them (taken at the next step boundary); others are ignored,
//     and OSC, which has one pattern, ignores every program.
//   console generation: every instrument has a single pattern; programs are ignored.
// Returns true when a pattern was queued. Bounded time: safe in the process callback.
#pragma once

#include "engine/instrument.h"

namespace SYNTH_NS {

bool program_change(INSTRUMENT& instrument, int program);

}  // namespace SYNTH_NS
