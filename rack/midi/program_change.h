// Program Change n on an instrument's channel queues its pattern n, as a pattern key or
// button queues it, to the next bar line (16 steps from the song's start), where the
// pattern begins from its first step; one that comes at most kLateProgramMs after a bar
// line takes that bar (the pattern begins at once from its first step, the steps staying
// on their grid).
//   desk generation: patterns 0 .. Pattern_Count - 1 of TB303 and TB808; OSC, which has
//     one pattern, ignores every program;
//   console generation: the slots 0 .. kTermBankSlots - 1 of every instrument's bank.
// Other programs are ignored. Returns true when a pattern was queued. Bounded time: safe
// in the process callback.
#pragma once

#include "engine/instrument.h"

namespace SYNTH_NS {

bool program_change(INSTRUMENT& instrument, int program);

constexpr int kLateProgramMs = 5;
int late_program_frames();  // kLateProgramMs at the streams' rate (220 at 44100 Hz)

}  // namespace SYNTH_NS
