// What a TB808 hit is played with beside the plain kick: the step's velocity and the noise
// voice, and in the window's generation the panel's noise section. Applied to a run of the
// drum's samples after they are made and before distortion, filter and clipping, so the
// drum's own sweep is untouched; a plain hit with no noise runs nothing at all.
#pragma once

#include "engine/voices/drum_velocity.h"
#include "engine/voices/step_clock.h"
#include "engine/voices/tb808.h"

namespace SYNTH_NS {

struct TB808::Voicing {
    explicit Voicing(TB808& d);  // the noise as set at the start of a block

    // The velocity of the step the clock is on, where the pattern hits it (a strike on a
    // rest plays plain): at the start of a block and at each step boundary. A hit there
    // restarts the noise with the drum.
    void step(const TB808& d, const StepClock& c, bool pattern_hit, bool restart) {
        gain = pattern_hit ? synth::velocity_gain(d.Velocities[row_of(c)][c.cell()]) : 1.0f;
        if (restart) noise.restart();
    }

    void run(float* v, int n, const StepClock& c) {
        if (shape.mix > 0.0f) {
            float e[kBlockFrames];
            const float dur = c.note_dur;
            for (int k = 0; k < n; ++k)
                e[k] = (dur - static_cast<float>(c.step_sample + k)) / dur * amplitude * 3001.0f;
            noise.mix(shape, e, v, n);
        }
        if (gain != 1.0f)
            for (int k = 0; k < n; ++k) v[k] *= gain;
    }

    static int row_of([[maybe_unused]] const StepClock& c) {
#if SYNTH_DESK
        return c.row();
#else
        return 0;
#endif
    }

    synth::DrumNoise& noise;
    synth::DrumNoise::Shape shape;
    const float amplitude;
    float gain = 1.0f;
};

}  // namespace SYNTH_NS
