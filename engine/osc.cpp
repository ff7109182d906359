#include "osc.h"

#include <cmath>

#include "effect_chain.h"

namespace SYNTH_NS {

OSC::OSC()
    :
#if SYNTH_DESK
      OSC1_TYPE(1),
      OSC2_TYPE(2),
      OSC3_TYPE(3),
#endif
      OSC1_Toggle(1),
      OSC2_Toggle(1),
      OSC3_Toggle(0),
      OSC1_FACTOR(1.0f),
      OSC2_FACTOR(1.0f),
      OSC3_FACTOR(1.0f),
      OSC1_OFFSET(0.1f),
      OSC2_OFFSET(0.1f),
      OSC3_OFFSET(0.1f),
      Phase(0.0f) {
    std::snprintf(kind_name, sizeof kind_name, "OSC");
    Pattern_Size = 8;
    for (int i = 0; i < 8; ++i) Notes[i] = NoteFreq(10 * i);
}

namespace {
// One oscillator: sin(Phase / factor / offset) * 32676, truncated to a 16-bit integer.
// A factor or offset of 0 leaves the argument without value and the oscillator yields 0.
// Oscillators with the same divisors (two of them by default) share one sine.
struct Oscillators {
    float last_arg = 0.0f;
    float last_value = 0.0f;
    bool have_last = false;

    float value(float phase, float factor, float offset) {
        const float arg = phase / factor / offset;
        if (have_last && arg == last_arg) return last_value;
        last_arg = arg;
        last_value = static_cast<float>(static_cast<int16_t>(safe_sin(arg) * 32676.0f));
        have_last = true;
        return last_value;
    }
};
}  // namespace

float OSC::frame_value() {
    const float phase = Phase;
    Oscillators osc;
    int n = 0;
    float sum = 0.0f;
    if (OSC1_Toggle != 0) { ++n; sum += osc.value(phase, OSC1_FACTOR, OSC1_OFFSET); }
    if (OSC2_Toggle != 0) { ++n; sum += osc.value(phase, OSC2_FACTOR, OSC2_OFFSET); }
    if (OSC3_Toggle != 0) { ++n; sum += osc.value(phase, OSC3_FACTOR, OSC3_OFFSET); }
    return n == 0 ? 0.0f : sum / static_cast<float>(n);
}

signed char OSC::callback(FSOUND_STREAM*, void* buff, int len, void*) {
    // Pattern notice, then the chain advance; OSC has one pattern and no queue.
    static constexpr ClockRules kRules{false, false, true};
    const int frames = len / 4;
    for (int i = 0; i < frames; ++i) {
        float phase = Phase + Notes[step_cell()] / static_cast<float>(Frequency);
        if (phase > 1.0f) phase -= 1.0f;
        Phase = phase;

        int16_t sample = 0;
        if (Power == 1) {
            float v = frame_value();
            if (Enveloppe != 0) v = envelope(v);
            if (Distort == 1) v = distortion(v);
#if SYNTH_DESK
            if (LFO == 1) lfo();
#endif
            if (Filter == 1) v = filter(v);
            sample = to_sample(clip(v) * Volume);
        }
        write_frame(buff, i, sample);

        if (run_step_clock(kRules, i)) Phase = 0.0f;
    }
    return 1;
}

}  // namespace SYNTH_NS
