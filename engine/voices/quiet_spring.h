// The filter's spring ringing on in the smallest floats, worked out in whole numbers.
//
// After a note, with nothing more coming in (a rest, or a silent oscillator), the spring
// decays into subnormal numbers and, as the rounding there holds it, rings on at a few
// units of the smallest float for good. The processor handles such numbers slowly, and
// they are most of a pattern with rests. Below 2^-126 every float is a whole multiple of
// the unit u = 2^-149, and so is every float up to 2^24 u: one frame of the spring
//     speed = (v - pos) * coef + speed,  pos = pos + speed,  speed = speed * damping
// is then exactly whole-number arithmetic on counts of u, the two products rounded to the
// nearest count (ties to even) and the zeros keeping the sign the float rules give them.
// Here the frames are run that way, bit for bit what the float operations give, for as
// long as the input is zero and every value stays below 2^23 u.
#pragma once

#include <cstdint>
#include <cstring>

namespace synth {

namespace quiet {

constexpr int64_t kLimit = int64_t{1} << 23;  // counts the frames stay below

inline uint32_t bits_of(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// A float of magnitude below 2^24 u: its signed count of u, and its sign bit apart (a
// zero has one too). The count runs in whole numbers, the sign bits beside it decide the
// zeros' signs alone.
struct Units {
    int64_t count;
    bool sign;
};

inline Units units(float f) {
    const uint32_t b = bits_of(f);
    const auto magnitude = static_cast<int64_t>(b & 0x7fffffffu);
    const bool sign = (b >> 31) != 0;
    return {sign ? -magnitude : magnitude, sign};
}

inline float to_float(Units x) {
    const auto magnitude = static_cast<uint32_t>(x.count < 0 ? -x.count : x.count);
    const uint32_t b = (x.sign ? 0x80000000u : 0u) | magnitude;
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

// A positive factor f = mantissa x 2^-shift, from a normal float between 2^-39 and 2^23:
// every coefficient a cut-off gives, bar an exact 0, and every damping but 0. Others give
// usable = false and are left to the floats.
struct Factor {
    int64_t mantissa;
    int shift;  // 1 .. 62
    bool usable;
};

inline Factor factor(float f) {
    const uint32_t b = bits_of(f);
    constexpr uint32_t kLow = 88u << 23, kHigh = 150u << 23;  // exponents 88 .. 149
    return {static_cast<int64_t>((b & 0x7fffffu) | 0x800000u), 150 - static_cast<int>(b >> 23),
            b - kLow < kHigh - kLow};
}

// count x f rounded to a whole count as the float multiplication rounds it: to nearest,
// ties to even (an arithmetic shift floors; adding half less one, and one more when the
// floored quotient is odd, rounds the ties to even). Unsigned products: a count beyond
// the limit wraps instead of overflowing, and the frame is then not used.
inline int64_t times(int64_t count, const Factor& f) {
    const auto product =
        static_cast<int64_t>(static_cast<uint64_t>(count) * static_cast<uint64_t>(f.mantissa));
    const int64_t odd = (product >> f.shift) & 1;
    return (product + (int64_t{1} << (f.shift - 1)) - 1 + odd) >> f.shift;
}

// All of these counts below the limit.
inline bool within(int64_t a, int64_t b, int64_t c, int64_t d) {
    const auto shifted = [](int64_t x) { return static_cast<uint64_t>(x + kLimit); };
    return ((shifted(a) | shifted(b) | shifted(c) | shifted(d)) & ~(2 * kLimit - 1)) == 0;
}

}  // namespace quiet

// Can the spring at (pos, speed) be run here? Both below 2^23 u (subnormal, or zero).
inline bool quiet_spring_applies(float pos, float speed) {
    const auto small = [](float f) { return (quiet::bits_of(f) & 0x7fffffffu) < (1u << 23); };
    return small(pos) && small(speed);
}

// Frames 0.. of a run of the spring whose input v[k] is +0 on every frame, while the
// values stay below 2^23 u, with coefficient coefs[k] and the damping: pos and speed
// after them, bit for bit as the float frames leave them. Returns the frames run; the
// caller runs the rest in floats from there.
inline int quiet_spring(float& pos, float& speed, const float* coefs, float damping, int n) {
    const quiet::Factor d = quiet::factor(damping);
    if (!d.usable) return 0;
    quiet::Units p = quiet::units(pos), s = quiet::units(speed);
    int k = 0;
    for (; k < n; ++k) {
        const quiet::Factor c = quiet::factor(coefs[k]);
        if (!c.usable) break;
        // (+0 - pos) x coef, then + speed, pos + that, and that x damping.
        const int64_t force = quiet::times(-p.count, c);
        const int64_t pushed = force + s.count;
        const int64_t moved = p.count + pushed;
        const int64_t damped = quiet::times(pushed, d);
        // Beyond the limit the floats round coarser than a unit.
        if (!quiet::within(force, pushed, moved, damped)) break;
        // The signs, which tell only for zeros: +0 - pos has the sign of -pos and is +0
        // for either zero; a zero sum is -0 only from two -0; the factors are positive.
        const bool force_sign = p.count > 0;
        const bool pushed_sign = pushed < 0 || (pushed == 0 && force == 0 && force_sign && s.sign);
        const bool moved_sign = moved < 0 || (moved == 0 && p.count == 0 && p.sign && pushed_sign);
        p = {moved, moved_sign};
        s = {damped, damped < 0 || (damped == 0 && pushed_sign)};
    }
    pos = quiet::to_float(p);
    speed = quiet::to_float(s);
    return k;
}

// The frames of a run whose input is +0 throughout (bit for bit: a -0 input is left to
// the floats).
inline bool quiet_input(const float* v, int n) {
    uint32_t any = 0;
    for (int k = 0; k < n; ++k) any |= quiet::bits_of(v[k]);
    return any == 0;
}

}  // namespace synth
