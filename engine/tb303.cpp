#include "tb303.h"

#include <cmath>
#include <cstdlib>

#include "effect_chain.h"

namespace SYNTH_NS {

TB303::TB303()
    :
#if SYNTH_DESK
      OSC_TYPE(1),
#endif
      PARAM_1(1.0f),
      PARAM_2(1.0f),
      Phase(0.0f) {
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

float TB303::waveform() {
    // A period divisor of 0 is replaced, and the field keeps the new value.
    if (PARAM_1 == 0.0f) PARAM_1 = 0.0000001f;
    const float phase = Phase;
    const auto sine = [&] { return safe_sin((PARAM_2 + phase) * kTwoPi / PARAM_1); };
#if SYNTH_DESK
    switch (OSC_TYPE.get()) {
        case 1: return sine();
        case 2: return phase;  // ramp 0..1
        case 3: {              // +1 a third, 0 a sixth, -1 a third, 0 a sixth
            const float s = sine();
            return s > 0.5f ? 1.0f : (s < -0.5f ? -1.0f : 0.0f);
        }
        default: return 0.0f;
    }
#else
    return sine();
#endif
}

signed char TB303::callback(FSOUND_STREAM*, void* buff, int len, void*) {
    // Chain advance, then the pattern notice; queued patterns apply; no step notices.
    static constexpr ClockRules kRules{true, true, false};
    const int frames = len / 4;
    for (int i = 0; i < frames; ++i) {
        float phase = Phase + cell(step_cell()) / static_cast<float>(Frequency);
        if (phase > 1.0f) phase -= 1.0f;
        Phase = phase;

        float v = 0.0f;
        if (Power == 1) {
            float w = waveform();
#if SYNTH_DESK
            if (NOISE_PARAM_3 == 0.0f) NOISE_PARAM_3 = 0.001f;
            if (Noise == 1) w = noise(w);
#endif
            v = (Distort == 1) ? distortion(w) : w * 32000.0f;
            if (Enveloppe != 0) v = envelope(v);
#if SYNTH_DESK
            if (LFO == 1) lfo();
#endif
            if (Filter == 1) v = filter(v);
        }
        // TB303 clips after the volume.
        write_frame(buff, i, to_sample(clip(v * Volume)));

        if (run_step_clock(kRules, i)) Phase = 0.0f;
    }
    return 1;
}

}  // namespace SYNTH_NS
