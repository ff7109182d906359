// The engine's 16-bit stereo as the plug-in's float outputs carry it.
#pragma once

#include <cstdint>

namespace plugin {

// Interleaved 16-bit stereo to two float channels, each sample x 2^-15 (exact: the same
// bits as a division by 32768). Either channel may be null.
void pcm_to_float(const int16_t* pcm, int frames, float* left, float* right);

}  // namespace plugin
