// HeldNote's glide, frame by frame: for the voices' sources, after effect_chain.h.
#pragma once

#include <cmath>

#include "engine/voices/effect_chain.h"
#include "engine/voices/held_note.h"

namespace SYNTH_NS {

template <typename Wave>
const float* HeldNote::glide_wave(float& phase, float& advance, int n, float transpose,
                                  const Setting& s, Wave wave, float* out) {
    constexpr float kArrived = 1e-4f;  // within 0.2 cents: the glide is over
    const float decay = glide_decay(s);
    const float per_hz = transpose / static_cast<float>(s.rate);
    float g = glide_;
    for (int k = 0; k < n; ++k) {
        g *= decay;
        advance = pitch_ * std::exp(g) * per_hz;
        phase = next_phase(phase, advance);
        out[k] = wave(phase);
    }
    if (!(std::fabs(g) >= kArrived)) {
        g = 0.0f;
        advance = pitch_ * transpose / static_cast<float>(s.rate);
    }
    glide_ = g;
    return out;
}

}  // namespace SYNTH_NS
