// The size of the pattern banks: every voice holds kPatternSteps cells per pattern, and
// the window's voices kPatterns patterns. State records, loaders and front ends keep step
// and pattern numbers inside these bounds.
#pragma once

namespace synth {

constexpr int kPatternSteps = 255;            // cells of one pattern
constexpr int kLastStep = kPatternSteps - 1;  // highest step number
constexpr int kPatterns = 255;                // rows of a window voice's bank
constexpr int kLastPattern = kPatterns - 1;   // highest pattern number
// Slots of a synthterm instrument's bank. Sixteen, as on the classic boxes' pattern
// groups: one per Program Change 0 .. 15, one per step of a bar's row of keys, a bank a
// terminal line shows whole (one character each), and 16 KB per instrument, so the whole
// bank is swapped on the bar line in the time of a few frames.
constexpr int kTermBankSlots = 16;

// A step or pattern number as an index into the bank: one outside it reads cell or row 0.
constexpr int step_index(int step) { return step >= 0 && step < kPatternSteps ? step : 0; }
constexpr int pattern_index(int p) { return p >= 0 && p < kPatterns ? p : 0; }

}  // namespace synth
