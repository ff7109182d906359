#include "engine/voices/tb808.h"

#include <cmath>

#include "engine/tables/param_table.h"
#include "engine/voices/effect_chain.h"
#include "engine/voices/tb808_voicing.h"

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

sint& TB808::velocity(int step) {
#if SYNTH_DESK
    return Velocities[pattern_row()][synth::step_index(step)];
#else
    return Velocities[0][synth::step_index(step)];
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
          loaded_phase(phase),
          rate(static_cast<float>(d.rate())) {}

    void store(TB808& d) const {
        d.Drum_Pitch.publish(loaded_pitch, pitch);
        d.Drum_Phase.publish(loaded_phase, phase);
    }

    synth::DrumSweep::Shape shape() const { return {bpm, rate_factor, decay, multiplier, rate}; }

    // sin(Drum_Phase * DRUM_FACTOR_4) for the next n frames of a hit, the phase turning as
    // the pitch falls: it does not depend on the signal, so it is worked out ahead, or read
    // back in place from the sweep of every hit where the drum is where that sweep has it.
    const float* fill(synth::DrumSweep& sweep, int j, float* scratch, int n) {
        if (const float* held = sweep.play(j, n, phase, pitch)) return held;
        const auto s = shape();
        for (int k = 0; k < n; ++k) scratch[k] = synth::DrumSweep::step(s, phase, pitch);
        return scratch;
    }

    // The sine times 3001 and a linear fall over the step, scaled by the drum amplitude.
    void hits(const float* sine, float* v, int n, const StepClock& c) const {
        const float dur = c.note_dur;
        const int32_t j = c.step_sample;
        for (int k = 0; k < n; ++k) {
            const float e = (dur - static_cast<float>(j + k)) / dur * amplitude;
            v[k] = sine[k] * e * 3001.0f;
        }
    }

    void restart() {
        phase = 0.5f;
        pitch = 1.0f;
    }

    const float bpm, rate_factor, decay, amplitude, multiplier;
    float pitch, phase;

  private:
    const float loaded_pitch, loaded_phase;
    const float rate;  // the drum's frames per second
};

signed char TB808::callback(FSOUND_STREAM*, void* buff, int len, void*) {
    in_panned_blocks(buff, len, [&](int first, int end) { render(buff, first, end); });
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
    sweep_.shape(drum.shape());
    Voicing voicing(*this);
    voicing.step(*this, clock, is_hit(clock), false);
    in_steps(clock, first, end, [&](int i, int n) {
        if (chain.power && hit) {
            float v[kBlockFrames];
            drum.hits(drum.fill(sweep_, clock.step_sample, v, n), v, n, clock);
            voicing.run(v, n, clock);
            if (chain.distort) chain.distortion_run(v, v, n);
            if (chain.filter_on) {
                chain.prepare_filter(n, clock);
                chain.filter_run(v, n);
            }
            // TB808 clips before the volume.
            write_clipped_then_volume(buff, i, v, n, chain.volume);
        } else {
            // A rest or the power off: the drum, the filter and the chain rest.
            write_silence(buff, i, n);
        }
        if (end_run(clock, chain, kRules, n, i + n - 1)) {
            if (struck) Struck = 0;
            struck = false;
            hit = is_hit(clock);
            if (hit) drum.restart();
            voicing.step(*this, clock, hit, hit);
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
