// The effect stages shared by the voices, one short function each, in single
// precision. Each voice's callback calls them as a straight line in its own order:
//   OSC    envelope, distortion, LFO (desk), filter, clip, volume
//   TB303  noise (desk), distortion or x32000, envelope, LFO (desk), filter, volume, clip
//   TB808  distortion, filter, clip, volume
// Included only by the voices' sources so the stages inline into their frame loops.
#pragma once

#include <cmath>
#include <cstdint>

#include "instrument.h"

namespace SYNTH_NS {

constexpr float kTwoPi = 6.2831853f;  // used exactly as written by the filter and TB303

// sin() that yields 0 where its argument has no value (a divisor of 0 gives inf or NaN),
// so no NaN reaches the chain from an oscillator.
inline float safe_sin(float x) { return std::isfinite(x) ? std::sin(x) : 0.0f; }

// v = (NoteDur - Step_Sample) / NoteDur * Enveloppe_Level * v: a linear fall over the step.
inline float INSTRUMENT::envelope(float v) const {
    const float dur = NoteDur;
    return (dur - static_cast<float>(Step_Sample.get())) / dur * Enveloppe_Level * v;
}

// v = v / ((|trunc(v)| + P2) * P1) * Distort_Level * 3200: soft saturation towards +-3200.
inline float INSTRUMENT::distortion(float v) const {
    const float knee = std::fabs(std::trunc(v)) + DISTORT_PARAM_2;
    return v / (knee * DISTORT_PARAM_1) * Distort_Level * 3200.0f;
}

// Damped spring whose stiffness follows a cut-off falling 0.12 Hz per frame.
// Near the Nyquist frequency (Filter_Coef above 2 + 2 Filter_Damping, a cut-off within
// about 700 Hz of 22050) the spring is unstable and its state overflows; it then starts
// again from rest, as set_filter_HiCutOff would, instead of staying NaN and silent for
// good.
inline float INSTRUMENT::filter(float v) {
    float speed = (v - Filter_Pos) * Filter_Coef + Filter_Speed;
    float pos = Filter_Pos + speed;
    speed = speed * Filter_Damping;
    if (!std::isfinite(pos) || !std::isfinite(speed)) pos = speed = 0.0f;
    Filter_Pos = pos;
    Filter_Speed = speed;
    Filter_Cut = Filter_Cut - 0.12f;
    filter_coefficient();
    return Filter_Level / 10.0f * pos;
}

// Filter_Coef = 2 - 2 cos(Filter_Cut * 2pi / Frequency)
inline void INSTRUMENT::filter_coefficient() {
    Filter_Coef = 2.0f - 2.0f * std::cos(Filter_Cut * kTwoPi / static_cast<float>(Frequency));
}

#if SYNTH_DESK
// LFO_Phase counts frames in single precision, and from 2^24 on adding 1 no longer changes
// it: the LFO would freeze after about six minutes. Past 2^23 it is taken back by whole
// periods (2 pi LFO_PARAM_2 frames), which leaves the sine where it was.
inline float lfo_rewound(float phase, float divisor) {
    constexpr float kRewindAt = 8388608.0f;  // 2^23: counting is still exact here
    if (!(phase >= kRewindAt)) return phase;
    const double period = 2.0 * 3.14159265358979323846 * static_cast<double>(divisor);
    if (!std::isfinite(period) || period == 0.0) return 0.0f;  // the sine is 0 then anyway
    return static_cast<float>(std::fmod(static_cast<double>(phase), std::fabs(period)));
}

// Enveloppe_Level = 5 sin(LFO_Phase / LFO_PARAM_2), heard from the next frame's envelope.
inline void INSTRUMENT::lfo() {
    set_Enveloppe_Level(5.0f * safe_sin(LFO_Phase / LFO_PARAM_2));
    LFO_Phase = lfo_rewound(LFO_Phase + 1.0f, LFO_PARAM_2);
}

// v += NOISE_PARAM_1 / (NOISE_PARAM_2 * (k / NOISE_PARAM_3)), k = (r mod m) + 1,
// m = trunc(10000 NOISE_PARAM_2), r uniform in 0..32767.
// A modulus of 0 (or one beyond the int range) has no value: the stage is skipped.
inline float INSTRUMENT::noise(float v) {
    const float range = NOISE_PARAM_2;
    const float scaled = 10000.0f * range;
    if (!(std::fabs(scaled) < 2147483648.0f)) return v;
    const int32_t m = static_cast<int32_t>(scaled);
    if (m == 0) return v;
    // A private linear congruential generator: the C library's rand() takes a lock.
    noise_seed_ = noise_seed_ * 1103515245u + 12345u;
    const int32_t r = static_cast<int32_t>((noise_seed_ >> 16) & 0x7fff);
    const int32_t k = r % m + 1;  // C remainder: r >= 0, so k >= 1 whatever the sign of m
    return v + NOISE_PARAM_1 / (range * (static_cast<float>(k) / NOISE_PARAM_3));
}
#endif

// Clipping to +-32000.
inline float clip(float v) {
    if (v > 32000.0f) return 32000.0f;
    if (v < -32000.0f) return -32000.0f;
    return v;
}

// trunc(v) as a 16-bit sample. Beyond the 16-bit range (a Volume above about 1.024 from
// a state file) it saturates, and a value without meaning (NaN) is silence.
inline int16_t to_sample(float v) {
    if (!(v == v)) return 0;
    if (v >= 32767.0f) return 32767;
    if (v <= -32768.0f) return -32768;
    return static_cast<int16_t>(v);
}

// Both slots of frame i, little-endian whatever the host.
inline void write_frame(void* buff, int i, int16_t s) {
    auto* p = static_cast<uint8_t*>(buff) + 4 * i;
    const auto u = static_cast<uint16_t>(s);
    p[0] = p[2] = static_cast<uint8_t>(u & 0xff);
    p[1] = p[3] = static_cast<uint8_t>(u >> 8);
}

}  // namespace SYNTH_NS
