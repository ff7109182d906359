/*
 * Sums 16-bit blocks into a 32-bit accumulator the caller zeroes first, then clamps: 30000 + 10000
 * gives 40000, written as 32767.
 */
#include "sound/mix.h"

#include <algorithm>

namespace fsound {

void accumulate(int32_t* acc, const int16_t* block, int samples) {
    for (int i = 0; i < samples; ++i) acc[i] += block[i];
}

void saturate(const int32_t* acc, int16_t* out, int samples) {
    for (int i = 0; i < samples; ++i) {
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(acc[i], INT16_MIN, INT16_MAX));
    }
}

}  // namespace fsound
