// The master level: one gain on the mix of every pass, before it is saturated to 16 bits,
// and the count of mixed samples that clipped (the sum, after the gain, beyond 16 bits).
// The gain is one 32-bit float read whole at each chunk of a pass; the count one 32-bit
// atomic the pass adds to and any thread reads. Unity (1.0) until a program sets it, so
// the offline renders, which never do, mix exactly as before.
//
// The instruments' own parts (JACK's per-instrument pairs, stems) are not touched: only
// the mix (the device, the master pair, the recording) follows the level.
#pragma once

#include <cstdint>

namespace fsound {

void set_master_gain(float gain);  // any thread; the next chunk of a pass takes it
float gain_of_db(int db);          // 10^(db / 20)
float master_gain();               // any thread (the pass: audio thread)
// Mixed samples clipped since the process started; wraps. Any thread.
uint32_t clipped_samples();
void add_clipped(uint32_t samples);  // the pass

}  // namespace fsound
