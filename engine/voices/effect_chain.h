// The effect stages shared by the voices, one short function each, in single
// precision. Each voice's callback calls them as a straight line in its own order:
//   OSC    envelope, distortion, LFO (desk), filter, clip, volume
//   TB303  noise (desk), distortion or x32000, envelope, LFO (desk), filter, volume, clip
//   TB808  distortion, filter, clip, volume
// Included only by the voices' sources so the stages inline into their frame loops.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/instrument.h"
#include "engine/voices/float_bits.h"
#include "engine/voices/quiet_spring.h"
#include "engine/voices/step_clock.h"

namespace SYNTH_NS {

constexpr float kTwoPi = 6.2831853f;  // used exactly as written by the filter and TB303

// sin() that yields 0 where its argument has no value (a divisor of 0 gives inf or NaN),
// so no NaN reaches the chain from an oscillator.
inline float safe_sin(float x) { return std::isfinite(x) ? std::sin(x) : 0.0f; }

// Filter_Coef = 2 - 2 cos(Filter_Cut * 2pi / Frequency), at the instrument's rate
inline float filter_coefficient(float cut, int rate) {
    return 2.0f - 2.0f * std::cos(cut * kTwoPi / static_cast<float>(rate));
}

// A voice's phase after one more frame: it cycles through 0..1 in `advance` a frame.
inline float next_phase(float phase, float advance) {
    phase = phase + advance;
    if (phase > 1.0f) phase -= 1.0f;
    return phase;
}

// Values a step's sweep holds: the start and one more for each frame of the step (the
// step ends on the frame whose count exceeds NoteDur), and a few frames more for a step
// that an outside clock, putting the step clock on its grid, makes that much longer.
inline int sweep_length(const StepClock& c) {
    // The memo holds at most what its block has room for; beyond that, frames are computed.
    constexpr int kGridSlack = 32;
    constexpr int kLongest = 1 << 30;
    if (!(c.note_dur >= 0.0f)) return 0;
    if (!(c.note_dur < static_cast<float>(kLongest - kGridSlack - 2))) return kLongest;
    return static_cast<int>(c.note_dur) + 2 + kGridSlack;
}

// The waveform of the n frames from frame j of the step, and the phase after them. The
// step's sweep (its waveform from phase 0) is read back in place when the phase is where
// the sweep has it, which the phase is whenever the step has played from its start;
// otherwise the waveform is worked out into `scratch`.
template <typename Wave>
const float* play_wave(synth::StepMemo& memo, const StepClock& c, float& phase, float advance,
                       int n, Wave wave, float* scratch) {
    const auto* s = memo.sweep(
        synth::real_bits(advance), 0.0f, sweep_length(c),
        [advance](float p) { return next_phase(p, advance); }, wave);
    const int at = memo.locate(s, c.step_sample, n, phase);
    if (at >= 0) {
        phase = s->x[static_cast<size_t>(at + n)];
        return &s->y[static_cast<size_t>(at) + 1];
    }
    for (int k = 0; k < n; ++k) {
        phase = next_phase(phase, advance);
        scratch[k] = wave(phase);
    }
    return scratch;
}

// The phase after the n frames from frame j of the step while the voice is not heard (the
// power off): it moves on as it would while playing, so it is read from the step's phases
// (the sweep without its waveform) when it is where they have it, else counted.
inline float skip_wave(synth::StepMemo& memo, const StepClock& c, float phase, float advance,
                       int n) {
    const auto* s = memo.phases(synth::real_bits(advance), 0.0f, sweep_length(c),
                                [advance](float p) { return next_phase(p, advance); });
    const int at = memo.locate(s, c.step_sample, n, phase);
    if (at >= 0) return s->x[static_cast<size_t>(at + n)];
    for (int k = 0; k < n; ++k) phase = next_phase(phase, advance);
    return phase;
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

// The noise stage's modulus m = trunc(10000 NOISE_PARAM_2); 0 when it has no value (0, or
// beyond the int range), which skips the stage.
inline int32_t noise_modulus(float range) {
    const float scaled = 10000.0f * range;
    if (!(std::fabs(scaled) < 2147483648.0f)) return 0;
    return static_cast<int32_t>(scaled);
}
#endif

// The chain as the audio thread runs it through one block. The switches and settings are
// read once at the start, so a knob turned meanwhile is heard from the next block. What
// the chain carries from frame to frame (the filter's spring and cut-off, the level the
// LFO writes, the LFO phase, the noise generator) is held here and written back at the end.
struct Chain {
    // The chain's running values: Enveloppe_Level, the filter's state, LFO_Phase and
    // NOISE_PARAM_3 (TB303 replaces a 0 there).
    struct State {
        float level, pos, speed, cut, coef;
#if SYNTH_DESK
        float lfo_phase, noise_p3;
#endif
    };
    explicit Chain(INSTRUMENT& i) : Chain(i, running(i)) {}

    // The running values as the block finds them, read once: `now` and `loaded` are both
    // made from these, not one copied from the other just written (a wide read of narrow
    // writes still in flight stalls the processor).
    static State running(const INSTRUMENT& i) {
        return State {
            i.Enveloppe_Level, i.Filter_Pos, i.Filter_Speed, i.Filter_Cut, i.Filter_Coef,
#if SYNTH_DESK
                i.LFO_Phase, i.NOISE_PARAM_3
#endif
        };
    }

    Chain(INSTRUMENT& i, const State& s)
        : power(i.Power == 1),
          enveloppe(i.Enveloppe != 0),
          distort(i.Distort == 1),
          filter_on(i.Filter == 1),
#if SYNTH_DESK
          lfo_on(i.LFO == 1),
          noise_on(i.Noise == 1),
#endif
          volume(i.Volume),
          distort_level(i.Distort_Level),
          distort_p1(i.DISTORT_PARAM_1),
          distort_p2(i.DISTORT_PARAM_2),
          filter_gain(i.Filter_Level / 10.0f),
          filter_damping(i.Filter_Damping),
          hi_cut(i.Filter_HiCutOff),
          rate(i.rate_),
#if SYNTH_DESK
          lfo_divisor(i.LFO_PARAM_2),
          noise_p1(i.NOISE_PARAM_1),
          noise_range(i.NOISE_PARAM_2),
          noise_m(noise_modulus(noise_range)),
          noise_seed(i.noise_seed_),
#endif
          quiet_output(std::fabs(filter_gain) < kQuietBound && std::fabs(volume) < kQuietBound),
          now(s),
          loaded(s),
          memo(i.filter_memo_) {
    }

    void store(INSTRUMENT& i) const {
        i.Enveloppe_Level.publish(loaded.level, now.level);
        i.Filter_Pos.publish(loaded.pos, now.pos);
        i.Filter_Speed.publish(loaded.speed, now.speed);
        i.Filter_Cut.publish(loaded.cut, now.cut);
        i.Filter_Coef.publish(loaded.coef, now.coef);
#if SYNTH_DESK
        i.LFO_Phase.publish(loaded.lfo_phase, now.lfo_phase);
        i.NOISE_PARAM_3.publish(loaded.noise_p3, now.noise_p3);
        i.noise_seed_ = noise_seed;
#endif
    }

    // v = (NoteDur - Step_Sample) / NoteDur * Enveloppe_Level * v: a linear fall over the step.
    float envelope(float v, const StepClock& c) const {
        const float dur = c.note_dur;
        return (dur - static_cast<float>(c.step_sample)) / dur * now.level * v;
    }

    // The envelope over the n frames of a run from the clock's frame on, in place or from
    // `in` (times `scale` first, that product rounded on its own, as TB303's x 32000). With
    // the LFO on, each frame's level is the one the LFO wrote on the frame before (lfo_run).
    void envelope_run(float* v, int n, const StepClock& c) const {
        envelope_apply(v, v, n, c, [](float x) { return x; });
    }
    void envelope_run(const float* in, float* v, int n, const StepClock& c) const {
        envelope_apply(in, v, n, c, [](float x) { return x; });
    }
    void envelope_run(const float* in, float scale, float* v, int n, const StepClock& c) const {
        envelope_apply(in, v, n, c, [scale](float x) { return x * scale; });
    }

    void distortion_run(const float* in, float* v, int n) const {
        for (int k = 0; k < n; ++k) v[k] = distortion(in[k]);
    }

    // The filter over the n frames of the run prepared by prepare_filter. A spring ringing
    // on in subnormal numbers with no input is run in whole numbers (quiet_spring.h), to
    // the same bits; its output there, below 2^-125 times Filter_Level / 10, is below one
    // after the volume and truncates to the silence that 0 gives as well, so 0 is written.
    // (The filter is the last stage before the volume in every voice.)
    void filter_run(float* v, int n) {
        int k = 0;
        if (quiet_output && synth::quiet_spring_applies(now.pos, now.speed) &&
            synth::quiet_input(v, n)) {
            k = synth::quiet_spring(now.pos, now.speed, coefs_, filter_damping, n);
            for (int m = 0; m < k; ++m) v[m] = 0.0f;
        }
        for (; k < n; ++k) v[k] = filter(v[k], k);
    }

    // v = v / ((|trunc(v)| + P2) * P1) * Distort_Level * 3200: soft saturation towards +-3200.
    float distortion(float v) const {
        const float knee = std::fabs(std::trunc(v)) + distort_p2;
        return v / (knee * distort_p1) * distort_level * 3200.0f;
    }

    // Damped spring whose stiffness follows a cut-off falling 0.12 Hz per frame, for the
    // k-th frame of the run prepared by prepare_filter.
    // Near the Nyquist frequency (Filter_Coef above 2 + 2 Filter_Damping, a cut-off within
    // about 700 Hz of 22050) the spring is unstable and its state overflows; it then starts
    // again from rest, as set_filter_HiCutOff would, instead of staying NaN and silent for
    // good.
    float filter(float v, int k) {
        float speed = (v - now.pos) * coefs_[k] + now.speed;
        float pos = now.pos + speed;
        speed = speed * filter_damping;
        if (!std::isfinite(pos) || !std::isfinite(speed)) pos = speed = 0.0f;
        now.pos = pos;
        now.speed = speed;
        // Below 2^-100 the output is below one after any gain and volume under 2^40 (the
        // silence 0 gives too), and multiplying it would round into subnormal numbers.
        return filter_gain * (quiet_output && std::fabs(pos) < kQuietPos ? 0.0f : pos);
    }

    // The cut-off and its coefficient do not depend on the signal: for the next n frames
    // that run the filter they are worked out ahead. Filter_Cut falls by 0.12 after each
    // frame from Filter_HiCutOff at the step's start, the same sweep at every step: read
    // back from the memo when the cut-off is where the sweep has it after the step's
    // frames so far, else computed in a loop whose cosines the processor overlaps.
    void prepare_filter(int n, const StepClock& c) {
        if (!filter_on) return;
        if (!recall_filter(n, c)) {
            coefs_[0] = now.coef;
            for (int k = 0; k < n; ++k) {
                now.cut = now.cut - 0.12f;
                coefs_[k + 1] = filter_coefficient(now.cut, rate);
            }
        }
        now.coef = coefs_[n];
    }

    // At each step boundary the cut-off starts again from Filter_HiCutOff.
    void restart_filter() {
        if (!filter_on) return;
        now.cut = static_cast<float>(hi_cut);
        now.coef = filter_coefficient(now.cut, rate);
    }

#if SYNTH_DESK
    // Enveloppe_Level = 5 sin(LFO_Phase / LFO_PARAM_2) of the k-th frame of the run
    // prepared by prepare_lfo, heard from the next frame's envelope.
    void lfo(int k) { now.level = levels_[k]; }
    // The level the LFO leaves after the n frames of a run.
    void lfo_run(int n) {
        if (lfo_on && n > 0) now.level = levels_[n - 1];
    }

    // The LFO does not depend on the signal either: its levels for the next n frames,
    // LFO_Phase counting one a frame.
    void prepare_lfo(int n) {
        if (!lfo_on) return;
        for (int k = 0; k < n; ++k) {
            levels_[k] = 5.0f * safe_sin(now.lfo_phase / lfo_divisor);
            now.lfo_phase = lfo_rewound(now.lfo_phase + 1.0f, lfo_divisor);
        }
    }

    // v += NOISE_PARAM_1 / (NOISE_PARAM_2 * (k / NOISE_PARAM_3)), k = (r mod m) + 1,
    // m = trunc(10000 NOISE_PARAM_2), r uniform in 0..32767.
    float noise(float v) {
        if (noise_m == 0) return v;
        // A private linear congruential generator: the C library's rand() takes a lock.
        noise_seed = noise_seed * 1103515245u + 12345u;
        const int32_t r = static_cast<int32_t>((noise_seed >> 16) & 0x7fff);
        // C remainder: r >= 0, so k >= 1 whatever the sign of m; r mod m is r when |m| > r.
        const int32_t k = (noise_m > 32767 || noise_m < -32767) ? r + 1 : r % noise_m + 1;
        return v + noise_p1 / (noise_range * (static_cast<float>(k) / now.noise_p3));
    }
#endif

    bool power;  // a power switch queued to a bar line changes it within the block
    const bool enveloppe, distort, filter_on;
#if SYNTH_DESK
    const bool lfo_on, noise_on;
#endif
    const float volume;

  private:
    const float distort_level, distort_p1, distort_p2;
    const float filter_gain;  // Filter_Level / 10
    const float filter_damping;
    const int32_t hi_cut;
    const int rate;  // the instrument's frames per second
#if SYNTH_DESK
    const float lfo_divisor;  // LFO_PARAM_2
    const float noise_p1;
    const float noise_range;  // NOISE_PARAM_2
    const int32_t noise_m;
    uint32_t noise_seed;
#endif
    // The gain and the volume leave the output of a spring below kQuietPos below one.
    static constexpr float kQuietBound = 1099511627776.0f;       // 2^40
    static constexpr float kQuietPos = 7.8886090522101181e-31f;  // 2^-100
    const bool quiet_output;

  public:
    State now;

  private:
    template <typename Pre>
    void envelope_apply(const float* in, float* v, int n, const StepClock& c, Pre pre) const {
        const float dur = c.note_dur;
        const int32_t j = c.step_sample;
#if SYNTH_DESK
        if (lfo_on && n > 0) {
            v[0] = (dur - static_cast<float>(j)) / dur * now.level * pre(in[0]);
            for (int k = 1; k < n; ++k)
                v[k] = (dur - static_cast<float>(j + k)) / dur * levels_[k - 1] * pre(in[k]);
            return;
        }
#endif
        const float level = now.level;
        for (int k = 0; k < n; ++k)
            v[k] = (dur - static_cast<float>(j + k)) / dur * level * pre(in[k]);
    }

    bool recall_filter(int n, const StepClock& c) {
        const float start = static_cast<float>(hi_cut);
        const uint64_t key =
            static_cast<uint64_t>(static_cast<uint32_t>(rate)) << 32 | synth::real_bits(start);
        const int hz = rate;
        const auto* s = memo.sweep(
            key, start, sweep_length(c), [](float cut) { return cut - 0.12f; },
            [hz](float cut) { return filter_coefficient(cut, hz); });
        const int at = memo.locate(s, c.step_sample, n, now.cut);
        if (at < 0 || !synth::same_bits(now.coef, s->y[at])) return false;
        std::memcpy(coefs_, &s->y[static_cast<size_t>(at)],
                    sizeof(float) * static_cast<size_t>(n + 1));
        now.cut = s->x[static_cast<size_t>(at + n)];
        return true;
    }

    const State loaded;
    synth::StepMemo& memo;                       // the instrument's filter sweeps
    float coefs_[INSTRUMENT::kBlockFrames + 1];  // Filter_Coef of each frame of the run
#if SYNTH_DESK
    float levels_[INSTRUMENT::kBlockFrames];  // Enveloppe_Level the LFO writes at each frame
#endif
};

inline bool INSTRUMENT::run_step_clock(StepClock& clock, Chain& chain, const ClockRules& rules,
                                       int frame) {
    if (!clock.frame_passed()) return false;
    end_step(clock, rules, frame);
    if (power_taken_) {
        chain.power = Power == 1;
        power_taken_ = false;
    }
    chain.restart_filter();
    return true;
}

// The clock after the n frames of a run, which ends where its step ends (in_steps): true,
// the step ended and the next begun, when the run's last frame ended it. `last` is that
// frame's index in the buffer (for notices).
inline bool INSTRUMENT::end_run(StepClock& clock, Chain& chain, const ClockRules& rules, int n,
                                int last) {
    clock.step_sample += n - 1;
    return run_step_clock(clock, chain, rules, last);
}

// Clipping to +-32000.
inline float clip(float v) {
    const float below = v > 32000.0f ? 32000.0f : v;
    return v < -32000.0f ? -32000.0f : below;
}

// trunc(v) as a 16-bit sample. Beyond the 16-bit range (a Volume above about 1.024 from
// a state file) it saturates, and a value without meaning (NaN) is silence.
// Written as selections rather than early returns, so that a run's samples convert side
// by side.
inline int16_t to_sample(float v) {
    float c = v >= 32767.0f ? 32767.0f : v;
    c = c <= -32768.0f ? -32768.0f : c;
    c = v == v ? c : 0.0f;
    return static_cast<int16_t>(static_cast<int32_t>(c));
}

// Both slots of frame i, little-endian whatever the host.
inline void write_frame(void* buff, int i, int16_t s) {
    auto* p = static_cast<uint8_t*>(buff) + 4 * i;
    const auto u = static_cast<uint16_t>(s);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const uint32_t both = static_cast<uint32_t>(u) | static_cast<uint32_t>(u) << 16;
    std::memcpy(p, &both, sizeof both);
#else
    p[0] = p[2] = static_cast<uint8_t>(u & 0xff);
    p[1] = p[3] = static_cast<uint8_t>(u >> 8);
#endif
}

// Frames i..i+n-1: trunc(clip(v) * Volume), as OSC and TB808 end their chain.
inline void write_clipped_then_volume(void* buff, int i, const float* v, int n, float volume) {
    for (int k = 0; k < n; ++k) write_frame(buff, i + k, to_sample(clip(v[k]) * volume));
}

// Frames i..i+n-1: trunc(clip(v * Volume)), as TB303 ends its chain.
inline void write_volume_then_clipped(void* buff, int i, const float* v, int n, float volume) {
    for (int k = 0; k < n; ++k) write_frame(buff, i + k, to_sample(clip(v[k] * volume)));
}

// Frames i..i+n-1 silent.
inline void write_silence(void* buff, int i, int n) {
    auto* p = static_cast<uint8_t*>(buff) + 4 * static_cast<size_t>(i);
    std::memset(p, 0, 4 * static_cast<size_t>(n));
}

}  // namespace SYNTH_NS
