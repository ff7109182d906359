#include "sound/float_ports.h"

namespace fsound {

void to_float(const int16_t* in, int frames, float* left, float* right) {
    constexpr float kScale = 1.0f / 32768.0f;
    for (int i = 0; i < frames; ++i) {
        left[i] = static_cast<float>(in[2 * i]) * kScale;
        right[i] = static_cast<float>(in[2 * i + 1]) * kScale;
    }
}

}  // namespace fsound
