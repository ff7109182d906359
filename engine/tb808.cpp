#include "tb808.h"

#include <cmath>

#include "effect_chain.h"
#include "param_table.h"

namespace SYNTH_NS {

TB808::TB808() : Drum_Pitch(1.0f), Drum_Phase(0.5f) {
    apply_param_defaults(*this, kind_param_rows("TB808"));
    std::snprintf(kind_name, sizeof kind_name, "TB808");
    Pattern_Size = 8;
}

sint& TB808::cell(int step) {
#if SYNTH_DESK
    return Patterns[pattern_row()][step];
#else
    return Hits[step];
#endif
}

// The drum's settings as read at the start of a block, and its running pitch and phase.
struct TB808::Drum {
    explicit Drum(const TB808& d)
        : bpm(d.Own_BPM != 0.0f ? d.Own_BPM.get() : static_cast<float>(BPM.get())),
          rate_factor(static_cast<float>(d.DRUM_FACTOR_1.get())),
          decay(d.DRUM_FACTOR_2),
          amplitude(d.DRUM_FACTOR_3),
          multiplier(d.DRUM_FACTOR_4),
          pitch(d.Drum_Pitch),
          phase(d.Drum_Phase),
          loaded_pitch(pitch),
          loaded_phase(phase) {}

    void store(TB808& d) const {
        d.Drum_Pitch.publish(loaded_pitch, pitch);
        d.Drum_Phase.publish(loaded_phase, phase);
    }

    // sin(Drum_Phase * DRUM_FACTOR_4) for the next n frames of a hit, the phase turning as
    // the pitch falls: it does not depend on the signal, so it is worked out ahead.
    void fill(float* wave, int n) {
        for (int k = 0; k < n; ++k) {
            wave[k] = safe_sin(phase * multiplier);
            turn();
        }
    }

    // The sine times 3001 and a linear fall over the step, scaled by the drum amplitude.
    float hit(float sine, const StepClock& c) const {
        const float e = (c.note_dur - static_cast<float>(c.step_sample)) / c.note_dur * amplitude;
        return sine * e * 3001.0f;
    }

    // The phase turns by (BPM + DRUM_FACTOR_1 * Drum_Pitch) / Frequency radians a frame.
    void turn() {
        const float rate = bpm + rate_factor * pitch;
        phase = rate / static_cast<float>(Frequency) + phase;
        pitch = pitch * decay;
    }

    void restart() {
        phase = 0.5f;
        pitch = 1.0f;
    }

    const float bpm, rate_factor, decay, amplitude, multiplier;
    float pitch, phase;

  private:
    const float loaded_pitch, loaded_phase;
};

signed char TB808::callback(FSOUND_STREAM*, void* buff, int len, void*) {
    in_blocks(len, [&](int first, int end) { render(buff, first, end); });
    return 1;
}

void TB808::render(void* buff, int first, int end) {
    // Pattern notice, then the chain advance; queued patterns apply; step notices.
    static constexpr ClockRules kRules{false, true, true};
    StepClock clock(*this);
    Chain chain(*this);
    Drum drum(*this);
    bool struck = Struck == 1;  // by a MIDI note during this step (external_control.h)
    bool hit = struck || is_hit(clock);
    in_steps(clock, first, end, [&](int i, int n) {
        const bool sounding = chain.power && hit;
        float wave[kBlockFrames];
        if (sounding) {
            drum.fill(wave, n);
            chain.prepare_filter(n, clock);
        }
        for (int k = 0; k < n; ++k, ++i) {
            float v = 0.0f;
            if (sounding) {
                v = drum.hit(wave[k], clock);
                if (chain.distort) v = chain.distortion(v);
                if (chain.filter_on) v = chain.filter(v, k);
            }
            // TB808 clips before the volume.
            write_frame(buff, i, to_sample(clip(v) * chain.volume));

            if (run_step_clock(clock, chain, kRules, i)) {
                if (struck) Struck = 0;
                struck = false;
                hit = is_hit(clock);
                if (hit) drum.restart();
            }
        }
    });
    drum.store(*this);
    chain.store(*this);
    clock.store(*this);
}

bool TB808::is_hit(const StepClock& clock) const {
#if SYNTH_DESK
    return Patterns[clock.row()][clock.cell()] == 1;
#else
    return Hits[clock.cell()] == 1;
#endif
}

}  // namespace SYNTH_NS
