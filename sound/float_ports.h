// The 16-bit mix as float ports carry it (JACK's ports, -1 .. 1). A pure function: safe on
// any thread, audio thread included.
#pragma once

#include <cstdint>

namespace fsound {

// Interleaved 16-bit stereo to two float channels: each sample x 2^-15, which is exact.
void to_float(const int16_t* in, int frames, float* left, float* right);

}  // namespace fsound
