#include "engine/voices/osc.h"

#include <array>
#include <cmath>
#include <cstring>

#include "engine/tables/param_table.h"
#include "engine/voices/effect_chain.h"
#include "engine/voices/held_glide.h"

namespace SYNTH_NS {

OSC::OSC() : Phase(0.0f) {
    apply_param_defaults(*this, kind_param_rows("OSC"));
    std::snprintf(kind_name, sizeof kind_name, "OSC");
    Pattern_Size = 8;
    for (int i = 0; i < 8; ++i) Notes[i] = NoteFreq(10 * i);
}

namespace {
// One oscillator: sin(Phase / factor / offset) * 32676, truncated to a 16-bit integer.
// A factor or offset of 0 leaves the argument without value and the oscillator yields 0.
float oscillator(float phase, float factor, float offset) {
    return static_cast<float>(static_cast<int16_t>(safe_sin(phase / factor / offset) * 32676.0f));
}
}  // namespace

// The oscillators as read at the start of a block. One with the same divisors as the
// one before it (two of them by default) shares its sine.
struct OSC::Oscillators {
    explicit Oscillators(const OSC& o)
        : on{o.OSC1_Toggle != 0, o.OSC2_Toggle != 0, o.OSC3_Toggle != 0},
          factor{o.OSC1_FACTOR, o.OSC2_FACTOR, o.OSC3_FACTOR},
          offset{o.OSC1_OFFSET, o.OSC2_OFFSET, o.OSC3_OFFSET},
          count(static_cast<float>(on[0] + on[1] + on[2])) {
        for (int k = 1; k < 3; ++k)
            repeat[k] = synth::same_bits(factor[k], factor[k - 1]) &&
                        synth::same_bits(offset[k], offset[k - 1]);
    }

    // What the mean depends on, as raw bits, for the memo of each note's waveform.
    std::array<uint32_t, 9> settings() const {
        std::array<uint32_t, 9> s{};
        for (int k = 0; k < 3; ++k) {
            s[static_cast<size_t>(k)] = on[k];
            s[static_cast<size_t>(3 + k)] = synth::real_bits(factor[k]);
            s[static_cast<size_t>(6 + k)] = synth::real_bits(offset[k]);
        }
        return s;
    }

    // The mean of the enabled oscillators, added in their order.
    float mean(float phase) const {
        float sum = 0.0f;
        float value = 0.0f;
        for (int k = 0; k < 3; ++k) {
            if (!on[k]) continue;
            if (!(k > 0 && repeat[k] && on[k - 1])) value = oscillator(phase, factor[k], offset[k]);
            sum += value;
        }
        return count == 0.0f ? 0.0f : sum / count;
    }

    bool on[3];
    float factor[3], offset[3];
    float count;
    bool repeat[3] = {false, false, false};
};

signed char OSC::callback(FSOUND_STREAM*, void* buff, int len, void*) {
    in_panned_blocks(buff, len, [&](int first, int end) { render(buff, first, end); });
    return 1;
}

void OSC::render(void* buff, int first, int end) {
    // Pattern notice, then the chain advance; OSC has one pattern and no queue.
    static constexpr ClockRules kRules{false, false, true};
    StepClock clock(*this);
    Chain chain(*this);
    const Oscillators osc(*this);
    wave_memo_.depend_on(osc.settings());
    const float loaded_phase = Phase;
    float phase = loaded_phase;
    const HeldNote::Setting gesture = gestures();
    held_.resume(clock, gesture);
    float gain = held_.gain(gesture);
    // cycles per frame
    float advance = held_.advance(Notes[clock.cell()], 1.0f, rate());
    const auto mean = [&osc](float p) { return osc.mean(p); };
    in_steps(clock, first, end, [&](int i, int n) {
        // The envelope counts from the note's start, which a held step does not move. The
        // memos are asked with the step's own clock: a held step's phase and cut-off run
        // on and are worked out afresh, and the memos keep sweeps of a step's length.
        const StepClock at = held_.clock(clock);
        if (chain.power) {
            // Ahead of the frames: the shared phase and the oscillators' mean at each frame.
            float v[kBlockFrames];
            const float* wave = held_.gliding()
                                    ? held_.glide_wave(phase, advance, n, 1.0f, gesture, mean, v)
                                    : play_wave(wave_memo_, clock, phase, advance, n, mean, v);
#if SYNTH_DESK
            chain.prepare_lfo(n);
#endif
            chain.prepare_filter(n, clock);
            // Then each stage over the run, in the voice's order.
            if (chain.enveloppe) {
                chain.envelope_run(wave, v, n, at);
            } else if (wave != v) {
                std::memcpy(v, wave, sizeof(float) * static_cast<size_t>(n));
            }
            if (chain.distort) chain.distortion_run(v, v, n);
#if SYNTH_DESK
            chain.lfo_run(n);
#endif
            if (chain.filter_on) chain.filter_run(v, n);
            if (gain != 1.0f)
                for (int k = 0; k < n; ++k) v[k] *= gain;  // an accent
            write_clipped_then_volume(buff, i, v, n, chain.volume);
        } else if (held_.gliding()) {
            float scratch[kBlockFrames];
            held_.glide_wave(
                phase, advance, n, 1.0f, gesture, [](float) { return 0.0f; }, scratch);
            write_silence(buff, i, n);
        } else {
            phase = skip_wave(wave_memo_, clock, phase, advance, n);
            write_silence(buff, i, n);
        }
        const int ended = clock.cell();
        const float cut = chain.now.cut, coef = chain.now.coef;
        if (end_run(clock, chain, kRules, n, i + n - 1)) {
            if (!held_.hold(clock, chain, gesture, ended, cut, coef, Notes[clock.cell()])) {
                phase = 0.0f;
                held_.begin(clock, chain, gesture);
            }
            gain = held_.gain(gesture);
            advance = held_.advance(Notes[clock.cell()], 1.0f, rate());
        }
    });
    held_.leave(clock);
    Phase.publish(loaded_phase, phase);
    chain.store(*this);
    clock.store(*this);
}

// The step attribute cells and the knobs they use.
HeldNote::Setting OSC::gestures() const {
    return {Step_Attrs, Accent_Amount.get(), Slide_Time.get(), Filter_HiCutOff.get(), rate()};
}

}  // namespace SYNTH_NS
