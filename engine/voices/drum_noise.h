// The drum's noise voice: white noise under the drum's own envelope (its amplitude and
// its linear fall over the step) times a decay of its own, mixed with the pitched sine. A
// little noise with a slow decay gives a snare, all noise and a short decay a hat; at a mix
// of 0 the voice is not run at all, so the drum is the plain kick bit for bit.
//
// Kept apart from the drum's sweep: it is added to the drum's samples after they are
// made, and its running level restarts with the drum at a hit's step boundary.
//
// Audio thread only. Generation-free.
#pragma once

#include <cstdint>

namespace synth {

class DrumNoise {
  public:
    // What the noise is, read at the start of a block. `level` scales the noise alone (the
    // window's noise level knob reaches it there); `highpass` is a one-pole high-pass
    // coefficient in 0..1, 0 leaving the noise white.
    struct Shape {
        float mix;       // 0: the plain drum, 1: noise alone
        float decay;     // the noise level's factor per sounding frame
        float level;     // 1 as the drum
        float highpass;  // 0: white
    };

    // A hit starts the noise at its full level.
    void restart() { env_ = 1.0f; }

    // Mixes the noise into n samples v of the drum, whose envelope at frame k is e[k]
    // (amplitude times the fall over the step, times 3001 as the sine).
    void mix(const Shape& s, const float* e, float* v, int n) {
        if (!(s.mix > 0.0f)) return;
        const float dry = 1.0f - s.mix;
        for (int k = 0; k < n; ++k) {
            const float w = white();
            // y[n] = a (y[n-1] + x[n] - x[n-1]): the low end of the noise taken out.
            const float hp = s.highpass * (last_out_ + w - last_in_);
            last_in_ = w;
            last_out_ = hp;
            const float noise = s.highpass > 0.0f ? hp : w;
            v[k] = v[k] * dry + s.mix * noise * s.level * env_ * e[k];
            env_ *= s.decay;
        }
    }

    // The coefficient of a high-pass of corner `hz` at `rate` frames per second; 0 below
    // 20 Hz or at an unusable corner.
    static float highpass_of(float hz, float rate);

  private:
    // Uniform in -1..1 from a 32-bit xorshift: the same noise on every run.
    float white() {
        seed_ ^= seed_ << 13;
        seed_ ^= seed_ >> 17;
        seed_ ^= seed_ << 5;
        return static_cast<float>(static_cast<int32_t>(seed_)) * (1.0f / 2147483648.0f);
    }

    uint32_t seed_ = 0x2545F491u;
    float env_ = 1.0f;
    float last_in_ = 0.0f, last_out_ = 0.0f;
};

inline float DrumNoise::highpass_of(float hz, float rate) {
    if (!(hz >= 20.0f) || !(rate > 0.0f) || hz >= rate / 2.0f) return 0.0f;
    const float rc = 1.0f / (2.0f * 3.14159265f * hz);
    const float dt = 1.0f / rate;
    return rc / (rc + dt);
}

}  // namespace synth
