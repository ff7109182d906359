// Pan: where an instrument sits between the left and right channels of its stereo pair.
// A balance law, so that the centre is unity on both channels and every pair of samples
// that the voices write (the same value on both channels) comes out exactly as it was:
//   pan p in -kPanMost .. kPanMost (left .. right, 0 the centre)
//   left  = 1 for p <= 0, else 1 - p / kPanMost
//   right = 1 for p >= 0, else 1 + p / kPanMost
// The near side never rises above unity, so panning cannot clip a full-scale voice.
// Pure functions: safe on any thread, the audio thread included.
#pragma once

#include <algorithm>
#include <cstdint>

namespace synth {

constexpr int kPanMost = 50;  // hard left is -50, hard right 50

struct PanGains {
    float left, right;
};

// A pan beyond either end (a stray file value) is taken as that end.
inline PanGains pan_gains(int32_t pan) {
    const float p = static_cast<float>(std::clamp<int32_t>(pan, -kPanMost, kPanMost)) /
                    static_cast<float>(kPanMost);
    return {p > 0.0f ? 1.0f - p : 1.0f, p < 0.0f ? 1.0f + p : 1.0f};
}

// A 16-bit sample times a gain of at most 1, rounded to the nearest (ties to even, as
// nearbyint rounds): adding and taking away 1.5 x 2^23 leaves the product's whole part,
// rounded, for any |product| below 2^22, in one addition instead of a call.
inline int16_t pan_sample(int16_t s, float gain) {
    constexpr float kRound = 12582912.0f;  // 1.5 x 2^23
    const float v = static_cast<float>(s) * gain;
    return static_cast<int16_t>((v + kRound) - kRound);
}

// Frames first .. end - 1 of an interleaved 16-bit little-endian stereo buffer, panned in
// place: only the far channel changes (the near one stays at unity). At the centre
// nothing is touched.
inline void pan_frames(void* buff, int first, int end, int32_t pan) {
    if (pan == 0) return;
    const PanGains g = pan_gains(pan);
    const int far = pan > 0 ? 0 : 1;  // panned right, the left channel fades
    const float gain = far == 0 ? g.left : g.right;
    auto* p = static_cast<uint8_t*>(buff) + 4 * static_cast<size_t>(first) + 2 * far;
    for (int i = first; i < end; ++i, p += 4) {
        const auto u = static_cast<uint16_t>(p[0] | (p[1] << 8));
        const auto o = static_cast<uint16_t>(pan_sample(static_cast<int16_t>(u), gain));
        p[0] = static_cast<uint8_t>(o & 0xff);
        p[1] = static_cast<uint8_t>(o >> 8);
    }
}

}  // namespace synth
