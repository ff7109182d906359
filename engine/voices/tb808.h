// TB808: one synthesized kick drum whose pitch falls after each hit.
#pragma once

#include "engine/instrument.h"
#include "engine/voices/drum_noise.h"
#include "engine/voices/drum_sweep.h"

namespace SYNTH_NS {

class TB808 : public SYNTH_VIRTUAL_BASE INSTRUMENT {
  public:
    TB808();
    void affiche() override;
    int load_state(FILE* file) override;
    int save_state(FILE* file) override;
    signed char callback(FSOUND_STREAM* stream, void* buff, int len, void* userdata) override;

    sint DRUM_FACTOR_1;   // base pitch rate
    sreal DRUM_FACTOR_2;  // pitch decay per sounding frame
    sreal DRUM_FACTOR_3;  // amplitude
    sreal DRUM_FACTOR_4;  // phase multiplier inside the sine
    sreal Drum_Pitch;     // running pitch multiplier
    sreal Drum_Phase;     // running phase, radians
    // 1: a MIDI note struck the drum during this step (external_control.h), so the step
    // sounds as a hit from then on; the next boundary clears it. Not part of the state record.
    sint Struck{0};
    // The tempo the drum's pitch counts with when this drum keeps a tempo of its own (a
    // plugin instance following its host, external_control.h); 0: the global BPM. Not part
    // of the state record.
    sreal Own_BPM{0.0f};
#if SYNTH_DESK
    sint Patterns[synth::kPatterns][synth::kPatternSteps];  // 1 = hit, anything else = rest
#else
    sint Hits[synth::kPatternSteps];
#endif
    // Added beside the fields above, so they live in racks and plug-in state only.
    sreal DRUM_NOISE;        // noise mix: 0 the plain drum, 1 noise alone (drum_noise.h)
    sreal DRUM_NOISE_DECAY;  // the noise level's factor per sounding frame
#if SYNTH_DESK
    sint Velocities[synth::kPatterns][synth::kPatternSteps];  // drum_velocity.h
#else
    sint Velocities[1][synth::kPatternSteps];
#endif

    int set_DRUM_FACTOR_1_Raise() {
        DRUM_FACTOR_1 += 100;
        return 1;
    }
    int set_DRUM_FACTOR_1_Lower() {
        DRUM_FACTOR_1 -= 100;
        return 1;
    }
    int set_DRUM_FACTOR_2_Raise() { return adjust(DRUM_FACTOR_2, 0.0001f); }
    int set_DRUM_FACTOR_2_Lower() { return adjust(DRUM_FACTOR_2, -0.0001f); }
    int set_DRUM_FACTOR_3_Raise() { return adjust(DRUM_FACTOR_3, 1.0f); }
    int set_DRUM_FACTOR_3_Lower() { return adjust(DRUM_FACTOR_3, -1.0f); }
    int set_DRUM_FACTOR_4_Raise() { return adjust(DRUM_FACTOR_4, 0.1f); }
    int set_DRUM_FACTOR_4_Lower() { return adjust(DRUM_FACTOR_4, -0.1f); }
    int get_DRUM_FACTOR_1() const { return DRUM_FACTOR_1; }
    float get_DRUM_FACTOR_2() const { return DRUM_FACTOR_2; }
    float get_DRUM_FACTOR_3() const { return DRUM_FACTOR_3; }
    float get_DRUM_FACTOR_4() const { return DRUM_FACTOR_4; }
    int set_DRUM_NOISE_Raise() { return adjust(DRUM_NOISE, 0.05f); }
    int set_DRUM_NOISE_Lower() { return adjust(DRUM_NOISE, -0.05f); }
    int set_DRUM_NOISE_DECAY_Raise() { return adjust(DRUM_NOISE_DECAY, 0.0001f); }
    int set_DRUM_NOISE_DECAY_Lower() { return adjust(DRUM_NOISE_DECAY, -0.0001f); }

    // The hit cell of a step: Hits, or the current pattern's row of Patterns.
    sint& cell(int step);
    // Front ends switch cells directly: 0 if it was 1, else 1.
    void toggle_cell(int step) { toggle(cell(step)); }
    // The velocity cell of a step of the pattern playing (drum_velocity.h).
    sint& velocity(int step);
    void restart_drum() {
        Drum_Phase = 0.5f;
        Drum_Pitch = 1.0f;
        Noise_Restart = 1;
    }
    // 1: the drum was restarted outside the step clock (a strike); its noise voice
    // restarts with it at the next block. Not part of the state record.
    sint Noise_Restart{0};

  private:
    struct Drum;
    synth::DrumSweep sweep_;                      // what every hit plays (audio thread only)
    void render(void* buff, int first, int end);  // frames first..end-1 of the buffer, one block
    bool is_hit(const StepClock& clock) const;    // the step being played sounds the drum
    // The step's velocity, the noise voice and the window's noise section on a run of the
    // drum's samples (tb808_voicing.cpp); nothing at all for a plain hit without noise.
    struct Voicing;
    synth::DrumNoise noise_;  // audio thread only
};

}  // namespace SYNTH_NS
