// TB303: the bass-line voice, one oscillator restarted at every step, unless the step
// holds the note before it (a slide into it, or a tie).
#pragma once

#include "engine/compose/step_attrs.h"
#include "engine/instrument.h"
#include "engine/voices/held_note.h"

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
    // An accented step plays (1 + Accent_Amount) times louder, and its filter sweep starts
    // (1 + Accent_Amount) times higher.
    sreal Accent_Amount;
    sreal Slide_Time;  // ms: the time constant of a slide's glide in pitch
    // Accent, slide and tie bits of each step (step_attrs.h), beside the notes.
#if SYNTH_DESK
    sint Step_Attrs[synth::kPatterns][synth::kPatternSteps];
#else
    sint Step_Attrs[synth::kPatternSteps];
#endif

    int set_PARAM_1_Raise() { return adjust(PARAM_1, 0.01f); }
    int set_PARAM_1_Lower() { return adjust(PARAM_1, -0.01f); }
    int set_PARAM_2_Raise() { return adjust(PARAM_2, 0.01f); }
    int set_PARAM_2_Lower() { return adjust(PARAM_2, -0.01f); }
    int set_Accent_Amount_Raise() { return adjust(Accent_Amount, 0.05f); }
    int set_Accent_Amount_Lower() { return adjust(Accent_Amount, -0.05f); }
    int set_Slide_Time_Raise() { return adjust(Slide_Time, 5.0f); }
    int set_Slide_Time_Lower() { return adjust(Slide_Time, -5.0f); }
#if SYNTH_DESK
    void set_OSC_Type_Next() { OSC_TYPE = (OSC_TYPE + 1 > 3) ? 1 : OSC_TYPE + 1; }
    int get_OSC_TYPE() const { return OSC_TYPE; }
#endif

    // The note cell being played: Notes, or the current pattern's row of Patterns.
    sreal& cell(int step);
    sint& attrs(int step);  // the same step's attribute bits

  private:
    struct Waveform;
    // The note playing, which may hold several steps (held_note.h). Audio thread only.
    HeldNote held_;
    HeldNote::Setting gestures(const StepClock& clock) const;
    // Each note's waveform from phase 0, room for every step of a pattern (audio thread only).
    synth::StepMemo wave_memo_{synth::kPatternSteps};
    void render(void* buff, int first, int end);  // frames first..end-1 of the buffer, one block
    float note(const StepClock& clock) const;     // Hz of the step being played
};

}  // namespace SYNTH_NS
