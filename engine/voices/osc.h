// OSC: three oscillators sharing one phase that cycles at the step's frequency, restarted
// at every step unless the step holds the note before it (a slide into it, or a tie).
#pragma once

#include "engine/instrument.h"
#include "engine/voices/held_note.h"

namespace SYNTH_NS {

class OSC : public SYNTH_VIRTUAL_BASE INSTRUMENT {
  public:
    OSC();
    void affiche() override;
    int load_state(FILE* file) override;
    int save_state(FILE* file) override;
    signed char callback(FSOUND_STREAM* stream, void* buff, int len, void* userdata) override;

#if SYNTH_DESK
    sint OSC1_TYPE, OSC2_TYPE,
        OSC3_TYPE;  // waveform selectors 1..3; every oscillator renders a sine
#endif
    sint OSC1_Toggle, OSC2_Toggle, OSC3_Toggle;
    sreal OSC1_FACTOR, OSC2_FACTOR, OSC3_FACTOR;  // first divisor of the phase
    sreal OSC1_OFFSET, OSC2_OFFSET, OSC3_OFFSET;  // second divisor of the phase
    sreal Notes[synth::kPatternSteps];            // Hz per step
    sreal Phase;                                  // shared phase, in cycles
    // Accent, slide and tie on the steps, as the TB303 has them (held_note.h).
    sreal Accent_Amount;
    sreal Slide_Time;                       // ms: the time constant of a slide's glide
    sint Step_Attrs[synth::kPatternSteps];  // accent, slide and tie bits per step

    // "Lower" adds: factor and offset divide the phase, so a larger one lowers the partials.
    int set_OSC1_FACTOR_Lower() { return adjust(OSC1_FACTOR, kFactorStep[0]); }
    int set_OSC1_FACTOR_Raise() { return adjust(OSC1_FACTOR, -kFactorStep[0]); }
    int set_OSC2_FACTOR_Lower() { return adjust(OSC2_FACTOR, kFactorStep[1]); }
    int set_OSC2_FACTOR_Raise() { return adjust(OSC2_FACTOR, -kFactorStep[1]); }
    int set_OSC3_FACTOR_Lower() { return adjust(OSC3_FACTOR, kFactorStep[2]); }
    int set_OSC3_FACTOR_Raise() { return adjust(OSC3_FACTOR, -kFactorStep[2]); }
    int set_OSC1_OFFSET_Lower() { return adjust(OSC1_OFFSET, kOffsetStep); }
    int set_OSC1_OFFSET_Raise() { return adjust(OSC1_OFFSET, -kOffsetStep); }
    int set_OSC2_OFFSET_Lower() { return adjust(OSC2_OFFSET, kOffsetStep); }
    int set_OSC2_OFFSET_Raise() { return adjust(OSC2_OFFSET, -kOffsetStep); }
    int set_OSC3_OFFSET_Lower() { return adjust(OSC3_OFFSET, kOffsetStep); }
    int set_OSC3_OFFSET_Raise() { return adjust(OSC3_OFFSET, -kOffsetStep); }
    void set_OSC1_Toggle() { toggle(OSC1_Toggle); }
    void set_OSC2_Toggle() { toggle(OSC2_Toggle); }
    void set_OSC3_Toggle() { toggle(OSC3_Toggle); }
    int get_OSC1_Toggle() const { return OSC1_Toggle; }
    int get_OSC2_Toggle() const { return OSC2_Toggle; }
    int get_OSC3_Toggle() const { return OSC3_Toggle; }
    int set_Accent_Amount_Raise() { return adjust(Accent_Amount, 0.05f); }
    int set_Accent_Amount_Lower() { return adjust(Accent_Amount, -0.05f); }
    int set_Slide_Time_Raise() { return adjust(Slide_Time, 5.0f); }
    int set_Slide_Time_Lower() { return adjust(Slide_Time, -5.0f); }
#if SYNTH_DESK
    void set_OSC1_Type_Next() { next_type(OSC1_TYPE); }
    void set_OSC2_Type_Next() { next_type(OSC2_TYPE); }
    void set_OSC3_Type_Next() { next_type(OSC3_TYPE); }
    int get_OSC1_TYPE() const { return OSC1_TYPE; }
    int get_OSC2_TYPE() const { return OSC2_TYPE; }
    int get_OSC3_TYPE() const { return OSC3_TYPE; }
#endif

    // The factor steps are the one audible difference between the generations' operations.
#if SYNTH_DESK
    static constexpr float kFactorStep[3] = {0.01f, 0.01f, 0.05f};
#else
    static constexpr float kFactorStep[3] = {0.3f, 1.0f, 0.1f};
#endif
    static constexpr float kOffsetStep = 0.005f;

  private:
    struct Oscillators;
    // Each note's waveform from phase 0, room for every step of a pattern (audio thread only).
    synth::StepMemo wave_memo_{synth::kPatternSteps};
    HeldNote held_;  // the note playing, which may hold several steps (audio thread only)
    HeldNote::Setting gestures() const;
    void render(void* buff, int first, int end);  // frames first..end-1 of the buffer, one block
#if SYNTH_DESK
    static void next_type(sint& t) { t = (t + 1 > 3) ? 1 : t + 1; }
#endif
};

}  // namespace SYNTH_NS
