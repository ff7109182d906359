#include "sound/mix.h"

#include <algorithm>
#include <cmath>

namespace fsound {

void accumulate(int32_t* acc, const int16_t* block, int samples) {
    for (int i = 0; i < samples; ++i) acc[i] += block[i];
}

int saturate(const int32_t* acc, int16_t* out, int samples) {
    int clamped = 0;
    for (int i = 0; i < samples; ++i) {
        clamped += acc[i] < INT16_MIN || acc[i] > INT16_MAX;
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(acc[i], INT16_MIN, INT16_MAX));
    }
    return clamped;
}

int saturate(const int32_t* acc, int16_t* out, int samples, float gain) {
    int clamped = 0;
    for (int i = 0; i < samples; ++i) {
        const float v = std::nearbyint(static_cast<float>(acc[i]) * gain);
        clamped += v < INT16_MIN || v > INT16_MAX;
        out[i] = static_cast<int16_t>(std::clamp<float>(v, INT16_MIN, INT16_MAX));
    }
    return clamped;
}

}  // namespace fsound
