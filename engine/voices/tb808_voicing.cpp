#include "engine/voices/tb808_voicing.h"

namespace SYNTH_NS {

namespace {

// The noise as the drum's own knobs set it; in the window's generation the panel's noise
// section reaches it while the mix is up: its switch on, the noise level knob scales the
// noise and the range knob is a high-pass corner in Hz (a hat sits high, a snare low).
synth::DrumNoise::Shape noise_shape(const TB808& d) {
    synth::DrumNoise::Shape s{d.DRUM_NOISE, d.DRUM_NOISE_DECAY, 1.0f, 0.0f};
#if SYNTH_DESK
    if (s.mix > 0.0f && d.Noise == 1) {
        s.level = d.NOISE_PARAM_1;
        s.highpass = synth::DrumNoise::highpass_of(d.NOISE_PARAM_2, static_cast<float>(d.rate()));
    }
#endif
    return s;
}

}  // namespace

TB808::Voicing::Voicing(TB808& d)
    : noise(d.noise_), shape(noise_shape(d)), amplitude(d.DRUM_FACTOR_3) {
    if (d.Noise_Restart.exchange(0) != 0) noise.restart();
}

}  // namespace SYNTH_NS
