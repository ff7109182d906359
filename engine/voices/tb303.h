// TB303: the bass-line voice, one oscillator restarted at every step.
#pragma once

#include "engine/instrument.h"

namespace SYNTH_NS {

class TB303 : public SYNTH_VIRTUAL_BASE INSTRUMENT {
  public:
    TB303();
    void affiche() override;
    int load_state(FILE* file) override;
    int save_state(FILE* file) override;
    signed char callback(FSOUND_STREAM* stream, void* buff, int len, void* userdata) override;

#if SYNTH_DESK
    sint OSC_TYPE;  // 1 sine, 2 ramp, 3 three-level wave
#endif
    sreal PARAM_1;  // period divisor of the waveform
    sreal PARAM_2;  // phase offset of the waveform, in cycles
#if SYNTH_DESK
    sreal Patterns[synth::kPatterns][synth::kPatternSteps];  // Hz per step, pattern after pattern
#else
    sreal Notes[synth::kPatternSteps];  // Hz per step
#endif
    sreal Phase;  // in cycles
    // Factor on every note while a MIDI note is held (external_control.h); 1 otherwise.
    // Not part of the state record.
    sreal Transpose{1.0f};

    int set_PARAM_1_Raise() { return adjust(PARAM_1, 0.01f); }
    int set_PARAM_1_Lower() { return adjust(PARAM_1, -0.01f); }
    int set_PARAM_2_Raise() { return adjust(PARAM_2, 0.01f); }
    int set_PARAM_2_Lower() { return adjust(PARAM_2, -0.01f); }
#if SYNTH_DESK
    void set_OSC_Type_Next() { OSC_TYPE = (OSC_TYPE + 1 > 3) ? 1 : OSC_TYPE + 1; }
    int get_OSC_TYPE() const { return OSC_TYPE; }
#endif

    // The note cell being played: Notes, or the current pattern's row of Patterns.
    sreal& cell(int step);

  private:
    struct Waveform;
    // Each note's waveform from phase 0, room for every step of a pattern (audio thread only).
    synth::StepMemo wave_memo_{synth::kPatternSteps};
    void render(void* buff, int first, int end);  // frames first..end-1 of the buffer, one block
    float note(const StepClock& clock) const;     // Hz of the step being played
};

}  // namespace SYNTH_NS
