#include "plugins/lv2/pcm_float.h"

namespace plugin {

namespace {

void channel(const int16_t* pcm, int frames, float* out) {
    for (int k = 0; k < frames; ++k) out[k] = static_cast<float>(pcm[2 * k]) * (1.0f / 32768.0f);
}

// Both channels in one pass over the samples (a host's two outputs never share a buffer
// in practice; if they did, the right channel is what is left there, as before).
void both(const int16_t* pcm, int frames, float* left, float* right) {
    for (int k = 0; k < frames; ++k) {
        left[k] = static_cast<float>(pcm[2 * k]) * (1.0f / 32768.0f);
        right[k] = static_cast<float>(pcm[2 * k + 1]) * (1.0f / 32768.0f);
    }
}

}  // namespace

void pcm_to_float(const int16_t* pcm, int frames, float* left, float* right) {
    if (left != nullptr && right != nullptr && left != right) {
        both(pcm, frames, left, right);
        return;
    }
    if (left != nullptr) channel(pcm, frames, left);
    if (right != nullptr) channel(pcm + 1, frames, right);
}

}  // namespace plugin
