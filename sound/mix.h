// How the sound layer mixes its streams: a 32-bit sum of their 16-bit samples,
// saturated back to 16 bits. Shared by the mixing thread and the offline renderer so
// that both give the same mix. Pure functions: safe on any thread, audio thread included.
#pragma once

#include <cstdint>

namespace fsound {

// acc[i] += block[i] for `samples` samples (the mix is summed in 32 bits).
void accumulate(int32_t* acc, const int16_t* block, int samples);
// out[i] = acc[i] clamped to -32768 .. 32767; returns how many were clamped.
int saturate(const int32_t* acc, int16_t* out, int samples);
// out[i] = acc[i] x gain, rounded to the nearest and clamped; returns how many were clamped.
int saturate(const int32_t* acc, int16_t* out, int samples, float gain);

}  // namespace fsound
