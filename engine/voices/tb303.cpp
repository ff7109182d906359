#include "engine/voices/tb303.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/tables/param_table.h"
#include "engine/voices/effect_chain.h"
#include "engine/voices/held_glide.h"

namespace SYNTH_NS {

TB303::TB303() : Phase(0.0f) {
    apply_param_defaults(*this, kind_param_rows("TB303"));
    std::snprintf(kind_name, sizeof kind_name, "TB303");
    Pattern_Size = 16;
    // Default notes from the unseeded C generator: the same at every start, and each
    // TB303 draws the next values, so the two bass lines differ.
#if SYNTH_DESK
    for (auto& pattern : Patterns)
        for (auto& note : pattern) note = NoteFreq(std::rand() % 50);
#else
    for (int i = 0; i < 16; ++i) Notes[i] = NoteFreq(std::rand() % 50);
#endif
}

sreal& TB303::cell(int step) {
#if SYNTH_DESK
    return Patterns[pattern_row()][step];
#else
    return Notes[step];
#endif
}

sint& TB303::attrs(int step) {
#if SYNTH_DESK
    return Step_Attrs[pattern_row()][step];
#else
    return Step_Attrs[step];
#endif
}

// The waveform as read at the start of a block: w in -1..1 (the ramp 0..1).
struct TB303::Waveform {
    Waveform(TB303& t, bool power)
        : divisor(t.PARAM_1),
          offset(t.PARAM_2)
#if SYNTH_DESK
          ,
          type(t.OSC_TYPE)
#endif
    {
        // A period divisor of 0 is replaced, and the field keeps the new value.
        if (divisor == 0.0f && power) t.PARAM_1 = divisor = 0.0000001f;
    }

    // What the waveform depends on, as raw bits, for the memo of each note's waveform.
    std::array<uint32_t, 3> settings() const {
        std::array<uint32_t, 3> s{};
        s[0] = synth::real_bits(divisor);
        s[1] = synth::real_bits(offset);
#if SYNTH_DESK
        s[2] = static_cast<uint32_t>(type);
#endif
        return s;
    }

    float sine(float phase) const { return safe_sin((offset + phase) * kTwoPi / divisor); }

    float operator()(float phase) const {
#if SYNTH_DESK
        switch (type) {
            case 1:
                return sine(phase);
            case 2:
                return phase;  // ramp 0..1
            case 3: {          // +1 a third, 0 a sixth, -1 a third, 0 a sixth
                const float s = sine(phase);
                return s > 0.5f ? 1.0f : (s < -0.5f ? -1.0f : 0.0f);
            }
            default:
                return 0.0f;
        }
#else
        return sine(phase);
#endif
    }

    float divisor;       // PARAM_1
    const float offset;  // PARAM_2
#if SYNTH_DESK
    const int32_t type;  // OSC_TYPE
#endif
};

signed char TB303::callback(FSOUND_STREAM*, void* buff, int len, void*) {
    in_panned_blocks(buff, len, [&](int first, int end) { render(buff, first, end); });
    return 1;
}

void TB303::render(void* buff, int first, int end) {
    // Chain advance, then the pattern notice; queued patterns apply; no step notices.
    static constexpr ClockRules kRules{true, true, false};
    StepClock clock(*this);
    Chain chain(*this);
    const Waveform waveform(*this, chain.power);
    wave_memo_.depend_on(waveform.settings());
    const float loaded_phase = Phase;
    float phase = loaded_phase;
    const float transpose = Transpose;  // a held MIDI note (external_control.h)
    HeldNote::Setting gesture = gestures(clock);
    held_.resume(clock, gesture);
    float gain = held_.gain(gesture);
    float advance = held_.advance(note(clock), transpose, rate());  // cycles per frame
    in_steps(clock, first, end, [&](int i, int n) {
        // The envelope counts from the note's start, which a held step does not move. The
        // memos are asked with the step's own clock: a held step's phase and cut-off run
        // on and are worked out afresh, and the memos keep sweeps of a step's length.
        const StepClock at = held_.clock(clock);
        if (chain.power) {
            // Ahead of the frames: the phase and the waveform at each frame.
            float v[kBlockFrames];
            const float* w =
                held_.gliding()
                    ? held_.glide_wave(phase, advance, n, transpose, gesture, waveform, v)
                    : play_wave(wave_memo_, clock, phase, advance, n, waveform, v);
#if SYNTH_DESK
            chain.prepare_lfo(n);
#endif
            chain.prepare_filter(n, clock);
            // Then each stage over the run, in the voice's order.
#if SYNTH_DESK
            if (chain.now.noise_p3 == 0.0f) chain.now.noise_p3 = 0.001f;
            if (chain.noise_on) {
                for (int k = 0; k < n; ++k) v[k] = chain.noise(w[k]);
                w = v;
            }
#endif
            if (chain.distort) {
                chain.distortion_run(w, v, n);
                if (chain.enveloppe) chain.envelope_run(v, n, at);
            } else if (chain.enveloppe) {
                chain.envelope_run(w, 32000.0f, v, n, at);  // w x 32000, then the envelope
            } else {
                for (int k = 0; k < n; ++k) v[k] = w[k] * 32000.0f;
            }
#if SYNTH_DESK
            chain.lfo_run(n);
#endif
            if (chain.filter_on) chain.filter_run(v, n);
            if (gain != 1.0f)
                for (int k = 0; k < n; ++k) v[k] *= gain;  // an accent
            // TB303 clips after the volume.
            write_volume_then_clipped(buff, i, v, n, chain.volume);
        } else if (held_.gliding()) {
            float scratch[kBlockFrames];
            held_.glide_wave(
                phase, advance, n, transpose, gesture, [](float) { return 0.0f; }, scratch);
            write_silence(buff, i, n);
        } else {
            phase = skip_wave(wave_memo_, clock, phase, advance, n);
            write_silence(buff, i, n);
        }
        const int ended = clock.cell();
        const float cut = chain.now.cut, coef = chain.now.coef;
        if (end_run(clock, chain, kRules, n, i + n - 1)) {
            gesture.attrs = gestures(clock).attrs;  // the pattern may have changed
            if (!held_.hold(clock, chain, gesture, ended, cut, coef, note(clock))) {
                phase = 0.0f;
                held_.begin(clock, chain, gesture);
            }
            gain = held_.gain(gesture);
            advance = held_.advance(note(clock), transpose, rate());
        }
    });
    held_.leave(clock);
    Phase.publish(loaded_phase, phase);
    chain.store(*this);
    clock.store(*this);
}

// The step attribute cells of the pattern the clock plays, and the knobs they use.
HeldNote::Setting TB303::gestures(const StepClock& clock) const {
#if SYNTH_DESK
    const sint* attrs = Step_Attrs[clock.row()];
#else
    const sint* attrs = Step_Attrs;
    (void)clock;
#endif
    return {attrs, Accent_Amount.get(), Slide_Time.get(), Filter_HiCutOff.get(), rate()};
}

float TB303::note(const StepClock& clock) const {
#if SYNTH_DESK
    return Patterns[clock.row()][clock.cell()];
#else
    return Notes[clock.cell()];
#endif
}

}  // namespace SYNTH_NS
