#include "tb808.h"

#include <cmath>

#include "effect_chain.h"

namespace SYNTH_NS {

TB808::TB808()
    : DRUM_FACTOR_1(1500),
      DRUM_FACTOR_2(0.9992f),
      DRUM_FACTOR_3(8.0f),
      DRUM_FACTOR_4(1.0f),
      Drum_Pitch(1.0f),
      Drum_Phase(0.5f) {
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

signed char TB808::callback(FSOUND_STREAM*, void* buff, int len, void*) {
    // Pattern notice, then the chain advance; queued patterns apply; step notices.
    static constexpr ClockRules kRules{false, true, true};
    const int frames = len / 4;
    for (int i = 0; i < frames; ++i) {
        float v = 0.0f;
        if (Power == 1 && cell(step_cell()) == 1) {
            // A linear fall over the step, scaled by the drum amplitude.
            const float e = (NoteDur - static_cast<float>(Step_Sample.get())) / NoteDur * DRUM_FACTOR_3;
            v = safe_sin(Drum_Phase * DRUM_FACTOR_4) * e * 3001.0f;
            if (Distort == 1) v = distortion(v);
            // The phase turns by (BPM + DRUM_FACTOR_1 * Drum_Pitch) / Frequency radians a frame.
            const float rate = static_cast<float>(BPM.get()) +
                               static_cast<float>(DRUM_FACTOR_1.get()) * Drum_Pitch;
            Drum_Phase = rate / static_cast<float>(Frequency) + Drum_Phase;
            Drum_Pitch = Drum_Pitch * DRUM_FACTOR_2;
            if (Filter == 1) v = filter(v);
        }
        // TB808 clips before the volume.
        write_frame(buff, i, to_sample(clip(v) * Volume));

        if (run_step_clock(kRules, i) && cell(step_cell()) == 1) {
            Drum_Phase = 0.5f;  // a hit restarts the drum
            Drum_Pitch = 1.0f;
        }
    }
    return 1;
}

}  // namespace SYNTH_NS
