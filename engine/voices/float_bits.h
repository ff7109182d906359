// A float as its raw 32 bits: how state records store it, how the step memo keys its
// sweeps, and an equality that tells 0 from -0 and holds a NaN equal to its own bits.
#pragma once

#include <cstdint>
#include <cstring>

namespace synth {

inline uint32_t real_bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

inline float bits_real(uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

inline bool same_bits(float a, float b) { return real_bits(a) == real_bits(b); }

}  // namespace synth
