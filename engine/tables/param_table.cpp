// The rows of the parameter table (param_table.h says how to add one).
#include "engine/tables/param_table.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "engine/tables/fields.h"
#include "engine/tables/kinds.h"
#include "engine/voices/rack.h"

namespace SYNTH_NS {

namespace {

// The part P of an instrument known to be of that kind (a virtual base in the desk
// generation, hence dynamic_cast). When P is the instrument's own class, the complete
// object is P itself: found from its address, without the cast's search of the bases
// (a plug-in reads every knob of its readouts in each block).
template <class P>
P& part(INSTRUMENT& i) {
    if constexpr (std::is_same_v<P, INSTRUMENT>) return i;
    if (typeid(i) == typeid(P)) return *static_cast<P*>(dynamic_cast<void*>(&i));
    return dynamic_cast<P&>(i);
}

template <class P, sreal P::*F>
float get_real(INSTRUMENT& i, int) {
    return (part<P>(i).*F).get();
}
template <class P, sreal P::*F>
void set_real(INSTRUMENT& i, int, float v) {
    part<P>(i).*F = v;
}
template <class P, sint P::*F>
float get_int(INSTRUMENT& i, int) {
    return static_cast<float>((part<P>(i).*F).get());
}
template <class P, sint P::*F>
void set_int(INSTRUMENT& i, int, float v) {
    part<P>(i).*F = static_cast<int32_t>(std::lrint(v));
}
// Step cells: the pattern playing now (OSC has one pattern).
float get_note(INSTRUMENT& i, int step) { return part<TB303>(i).cell(step).get(); }
void set_note(INSTRUMENT& i, int step, float hz) { part<TB303>(i).cell(step) = hz; }
float get_osc_note(INSTRUMENT& i, int step) { return part<OSC>(i).Notes[step].get(); }
void set_osc_note(INSTRUMENT& i, int step, float hz) { part<OSC>(i).Notes[step] = hz; }
float get_hit(INSTRUMENT& i, int step) {
    return static_cast<float>(part<TB808>(i).cell(step).get());
}
void set_hit(INSTRUMENT& i, int step, float on) {
    part<TB808>(i).cell(step) = static_cast<int32_t>(std::lrint(on));
}

using T = ParamType;
constexpr bool DOWN_RAISES = true;
constexpr bool DOWN_LOWERS = false;

// The field's name, getter and setter from the member itself, so a renamed member cannot
// leave a row behind.
#define REAL(P, F) #F, &get_real < P, &P::F>, &set_real < P, &P::F>
#define WHOLE(P, F) #F, &get_int < P, &P::F>, &set_int < P, &P::F>
#define OPS(P, raise, lower) \
    [](INSTRUMENT& i) { part<P>(i).raise(); }, [](INSTRUMENT& i) { part<P>(i).lower(); }
#define ONE_OP(P, op) [](INSTRUMENT& i) { part<P>(i).op(); }, nullptr
#define KNOB(item, family, position, number, also, scale, offset, divisor, format) \
    ParamWidget { item, family, position, number, also, scale, offset, divisor, format }
#define BUTTON(key, format) \
    ParamWidget { key, key, -1, 0, nullptr, 0.0f, 0.0f, 0, format }
#define NO_WIDGET \
    ParamWidget { nullptr, nullptr, -1, 0, nullptr, 0.0f, 0.0f, 0, nullptr }

// The generations differ in two defaults: the window's instruments start powered and
// with the envelope on.
constexpr float kStartOn = SYNTH_DESK ? 1.0f : 0.0f;

// Ranges hold each default and keep clear of values with no sound: a divisor of 0
// (DISTORT_PARAM_1/2, PARAM_1, factors, offsets, LFO_PARAM_2), a cut-off near the
// Nyquist frequency where the filter is unstable. Knob angles turn once over most of them.
constexpr ParamRow kCommon[] = {
    {WHOLE(INSTRUMENT, Power), "power", "Power", T::Toggle, kStartOn, 0, 1, 0, DOWN_RAISES, 80, 1,
     "0", "", BUTTON("BUTTON_TOGGLE_POWER_INSTRUMENT_", nullptr), "", "1: the instrument sounds.",
     ONE_OP(INSTRUMENT, set_Power_Toggle)},
    {REAL(INSTRUMENT, Volume), "volume", "Volume", T::Real, 0.5f, 0.0f, 1.0f, 0.01f, DOWN_RAISES, 7,
     1, "b", "n", KNOB("SLD_1_BASE", "BASE", 4, 1, nullptr, 360.0f, -45.0f, 0, "%2.2f "), "",
     "Output level; the keys stop at -1 and 1, a negative level inverts the signal.",
     OPS(INSTRUMENT, set_Volume_Raise, set_Volume_Lower)},
#if SYNTH_DESK
    {WHOLE(INSTRUMENT, LFO), "lfo", "LFO", T::Toggle, 0, 0, 1, 0, DOWN_RAISES, 85, 1, "", "",
     BUTTON("BUTTON_TOGGLE_LFO_INSTRUMENT_", nullptr), "", "1: the LFO drives the envelope level.",
     ONE_OP(INSTRUMENT, set_LFO_Toggle)},
    {REAL(INSTRUMENT, LFO_PARAM_1), "lfo_param_1", "LFO depth", T::Real, 1.0f, 0.0f, 1.0f, 0.01f,
     DOWN_RAISES, 17, 1, "", "",
     KNOB("SLD_LFO_1", "SLD_LFO", 8, 1, nullptr, 360.0f, -45.0f, 0, "%3.3f"), "", "LFO amplitude.",
     OPS(INSTRUMENT, set_LFO_PARAM_1_Raise, set_LFO_PARAM_1_Lower)},
    {REAL(INSTRUMENT, LFO_PARAM_2), "lfo_param_2", "LFO period divisor", T::Real, 3.0f, 0.5f, 50.0f,
     0.01f, DOWN_RAISES, 18, 1, "", "",
     KNOB("SLD_LFO_2", "SLD_LFO", 8, 2, nullptr, 360.0f, -45.0f, 0, "%3.3f"), "",
     "Divides the LFO's period.", OPS(INSTRUMENT, set_LFO_PARAM_2_Raise, set_LFO_PARAM_2_Lower)},
    {REAL(INSTRUMENT, LFO_PARAM_3), "lfo_param_3", "LFO offset", T::Real, 1.0f, 0.0f, 360.0f, 0.01f,
     DOWN_RAISES, 19, 1, "", "",
     KNOB("SLD_LFO_3", "SLD_LFO", 8, 3, nullptr, 1.0f, 0.0f, 0, "%3.3f"), "", "LFO offset.",
     OPS(INSTRUMENT, set_LFO_PARAM_3_Raise, set_LFO_PARAM_3_Lower)},
    {WHOLE(INSTRUMENT, Noise), "noise", "Noise", T::Toggle, 0, 0, 1, 0, DOWN_RAISES, 84, 1, "", "",
     BUTTON("BUTTON_TOGGLE_NOISE_INSTRUMENT_", nullptr), "", "1: noise is added to the signal.",
     ONE_OP(INSTRUMENT, set_Noise_Toggle)},
    {REAL(INSTRUMENT, NOISE_PARAM_1), "noise_param_1", "Noise level", T::Real, 1.0f, 0.0f, 1.0f,
     0.01f, DOWN_RAISES, 14, 1, "", "",
     KNOB("SLD_NOISE_1", "SLD_NOISE", 10, 1, nullptr, 360.0f, -45.0f, 0, "%3.3f"), "",
     "Noise amplitude.", OPS(INSTRUMENT, set_NOISE_PARAM_1_Raise, set_NOISE_PARAM_1_Lower)},
    {REAL(INSTRUMENT, NOISE_PARAM_2), "noise_param_2", "Noise range", T::Real, 10000.0f, 10.0f,
     20000.0f, 10.0f, DOWN_RAISES, 15, 1, "", "",
     KNOB("SLD_NOISE_2", "SLD_NOISE", 10, 2, nullptr, 1.0f, 0.0f, 0, "%3.3f"), "",
     "Range of the noise values.",
     OPS(INSTRUMENT, set_NOISE_PARAM_2_Raise, set_NOISE_PARAM_2_Lower)},
    {REAL(INSTRUMENT, NOISE_PARAM_3), "noise_param_3", "Noise scale", T::Real, 10000.0f, 10.0f,
     20000.0f, 10.0f, DOWN_RAISES, 16, 1, "", "",
     KNOB("SLD_NOISE_3", "SLD_NOISE", 10, 3, nullptr, 1.0f, 0.0f, 0, "%3.3f"), "",
     "Divides the noise values.",
     OPS(INSTRUMENT, set_NOISE_PARAM_3_Raise, set_NOISE_PARAM_3_Lower)},
#endif
    {WHOLE(INSTRUMENT, Distort), "distort", "Distortion", T::Toggle, 0, 0, 1, 0, DOWN_RAISES, 83, 1,
     ":", "", BUTTON("BUTTON_TOGGLE_DISTORT_INSTRUMENT_", nullptr), "", "1: distortion on.",
     ONE_OP(INSTRUMENT, set_Distort_Toggle)},
    {REAL(INSTRUMENT, Distort_Level), "distort_level", "Distortion gain", T::Real, 1.0f, 0.0f, 1.0f,
     0.1f, DOWN_RAISES, 75, 1, "k", "j",
     KNOB("SLD_5_BASE", "BASE", 4, 5, nullptr, 360.0f, -45.0f, 0, "%3.1f"), "", "Distortion gain.",
     OPS(INSTRUMENT, set_Distort_Level_Raise, set_Distort_Level_Lower)},
    {REAL(INSTRUMENT, DISTORT_PARAM_1), "distort_param_1", "Distortion divisor", T::Real, 1.0f,
     0.1f, 7.2f, 0.1f, DOWN_RAISES, 76, 1, "F5", "F6",
     KNOB("SLD_6_BASE", "BASE", 4, 6, nullptr, 50.0f, -45.0f, 0, "%3.1f"), "",
     "Distortion divisor.", OPS(INSTRUMENT, set_DISTORT_PARAM_1_Raise, set_DISTORT_PARAM_1_Lower)},
    {REAL(INSTRUMENT, DISTORT_PARAM_2), "distort_param_2", "Distortion knee", T::Real, 0.1f, 0.1f,
     72.0f, 1.0f, DOWN_RAISES, 77, 1, "F7", "F8",
     KNOB("SLD_7_BASE", "BASE", 4, 7, nullptr, 5.0f, -45.0f, 0, "%3.1f"), "", "Distortion knee.",
     OPS(INSTRUMENT, set_DISTORT_PARAM_2_Raise, set_DISTORT_PARAM_2_Lower)},
    {WHOLE(INSTRUMENT, Enveloppe), "enveloppe", "Envelope", T::Toggle, kStartOn, 0, 1, 0,
     DOWN_RAISES, 82, 1, "3", "", BUTTON("BUTTON_TOGGLE_ENVELOPPE_INSTRUMENT_", nullptr), "",
     "1: each step fades out.", ONE_OP(INSTRUMENT, set_Enveloppe_Toggle)},
    {REAL(INSTRUMENT, Enveloppe_Level), "enveloppe_level", "Envelope gain", T::Real, 1.0f, 0.0f,
     1.0f, 0.1f, DOWN_RAISES, 70, 1, "v", "c",
     KNOB("SLD_4_BASE", "BASE", 4, 4, nullptr, 360.0f, -45.0f, 0, "%2.1f"), "", "Envelope gain.",
     OPS(INSTRUMENT, set_Enveloppe_Level_Raise, set_Enveloppe_Level_Lower)},
    {WHOLE(INSTRUMENT, Filter), "filter", "Filter", T::Toggle, 0, 0, 1, 0, DOWN_RAISES, 81, 1, ".",
     "", BUTTON("BUTTON_TOGGLE_FILTER_INSTRUMENT_", nullptr), "", "1: resonant filter on.",
     ONE_OP(INSTRUMENT, set_Filter_Toggle)},
    // Raise lowers the cut-off: the key "+" and a drag down take it down by 100 Hz.
    {WHOLE(INSTRUMENT, Filter_HiCutOff), "filter_hicutoff", "Filter cut-off", T::Integer, 1200.0f,
     0.0f, 18000.0f, -100.0f, DOWN_RAISES, 74, 1, "+", "-",
     KNOB("SLD_3_BASE", "BASE", 4, 3, nullptr, 0.0f, -45.0f, 50, "%6d"), "Hz",
     "Cut-off at which the filter's sweep starts each step.",
     OPS(INSTRUMENT, set_Filter_HiCutOff_Raise, set_Filter_HiCutOff_Lower)},
    {REAL(INSTRUMENT, Filter_Level), "filter_level", "Filter gain", T::Real, 1.0f, 0.0f, 20.0f,
     1.0f, DOWN_RAISES, 71, 1, "/", "*",
     KNOB("SLD_2_BASE", "BASE", 4, 2, nullptr, 18.0f, -45.0f, 0, "%3.1f"), "",
     "Filter output gain (divided by 10 when applied).",
     OPS(INSTRUMENT, set_Filter_Level_Raise, set_Filter_Level_Lower)},
    // Pan and swing sit beside the sound as it always was: at their defaults every sample
    // is as it was. No control on the window's panels (their layout stays as it is); the
    // window's keys reach them. The swing's operations step the round 50-54-58-62-66-71-75
    // (a step of 4 but at its top); only the next amount has a key.
    {WHOLE(INSTRUMENT, Pan), "pan", "Pan", T::Integer, 0.0f, -50.0f, 50.0f, 5.0f, DOWN_LOWERS, 10,
     1, "F12", "F11", NO_WIDGET, "",
     "Place in the stereo pair, -50 hard left .. 50 hard right; the far side fades, the near "
     "one stays at unity.",
     OPS(INSTRUMENT, set_Pan_Raise, set_Pan_Lower)},
    {WHOLE(INSTRUMENT, Swing), "swing", "Swing", T::Integer, 50.0f, 50.0f, 75.0f, 4.0f, DOWN_LOWERS,
     9, 1, "|", "", NO_WIDGET, "%",
     "Delays every second sixteenth: 50 straight .. 75; the instrument plays the larger of "
     "its own swing and the rack's. The key steps 50-54-58-62-66-71-75.",
     OPS(INSTRUMENT, set_Swing_Next, set_Swing_Previous)},
};

// PARAM_1 divides the waveform's period (0.01 .. 4 around its default 1); PARAM_2 is a
// phase in cycles, so 0..1 reaches every phase. On this panel dragging up raises.
constexpr ParamRow kTb303[] = {
#if SYNTH_DESK
    {WHOLE(TB303, OSC_TYPE), "osc_type", "Waveform", T::Enumeration, 1.0f, 1.0f, 3.0f, 1.0f,
     DOWN_RAISES, 22, 1, "", "", BUTTON("BUTTON_TOGGLE_OSC_TYPE", "%d"), "",
     "1 sine, 2 ramp, 3 three-level wave.", ONE_OP(TB303, set_OSC_Type_Next)},
#endif
    {REAL(TB303, PARAM_1), "param_1", "Period divisor", T::Real, 1.0f, 0.01f, 4.0f, 0.01f,
     DOWN_LOWERS, 20, 1, "9", "6",
     KNOB("SLD_PARAM1", "PARAM1", -1, 0, nullptr, 100.0f, 0.0f, 0, "%2.2f"), "",
     "Divides the waveform's period.", OPS(TB303, set_PARAM_1_Raise, set_PARAM_1_Lower)},
    {REAL(TB303, PARAM_2), "param_2", "Phase offset", T::Real, 1.0f, 0.0f, 1.0f, 0.01f, DOWN_LOWERS,
     21, 1, "8", "5", KNOB("SLD_PARAM2", "PARAM2", -1, 0, nullptr, 100.0f, 0.0f, 0, "%2.2f"),
     "cycles", "Phase offset of the waveform.", OPS(TB303, set_PARAM_2_Raise, set_PARAM_2_Lower)},
    // An accent of 0 leaves accented steps as they are; 1 doubles their level and cut-off.
    // The slide time answers CC 5, MIDI's portamento time.
    {REAL(TB303, Accent_Amount), "accent_amount", "Accent amount", T::Real, 0.5f, 0.0f, 1.0f, 0.05f,
     DOWN_LOWERS, 12, 1, "7", "4", NO_WIDGET, "",
     "How much louder and brighter an accented step plays.",
     OPS(TB303, set_Accent_Amount_Raise, set_Accent_Amount_Lower)},
    {REAL(TB303, Slide_Time), "slide_time", "Slide time", T::Real, 60.0f, 1.0f, 500.0f, 5.0f,
     DOWN_LOWERS, 5, 1, "2", "1", NO_WIDGET, "ms",
     "Time constant of a slide's glide into the next step's note.",
     OPS(TB303, set_Slide_Time_Raise, set_Slide_Time_Lower)},
    {
#if SYNTH_DESK
        "Patterns",
#else
        "Notes",
#endif
        &get_note,
        &set_note,
        "step_note",
        "step notes",
        T::StepNote,
        0.0f,
        8.175799f,
        12543.854f,
        1.0f,
        DOWN_LOWERS,
        102,
        16,
        "azertyuiqsdfghjk",
        "AZERTYUIQSDFGHJK",
        NO_WIDGET,
        "Hz",
        "The frequency of each step of the pattern playing.",
        nullptr,
        nullptr},
};

// DRUM_FACTOR_1 of 0..6000 starts the kick at 0..950 Hz; a pitch decay below 0.99 a frame
// falls to nothing within a few ms, above 1 it rises for ever.
constexpr ParamRow kTb808[] = {
    {WHOLE(TB808, DRUM_FACTOR_1), "drum_factor_1", "Pitch rate", T::Integer, 1500.0f, 0.0f, 6000.0f,
     100.0f, DOWN_RAISES, 20, 1, "6", "9",
     KNOB("SLD_PARAM1", "PARAM1", -1, 0, nullptr, 0.0f, 0.0f, 100, "%4d"), "",
     "Base pitch rate of the kick.", OPS(TB808, set_DRUM_FACTOR_1_Raise, set_DRUM_FACTOR_1_Lower)},
    {REAL(TB808, DRUM_FACTOR_2), "drum_factor_2", "Pitch decay", T::Real, 0.9992f, 0.99f, 1.0f,
     0.0001f, DOWN_RAISES, 21, 1, "5", "8",
     KNOB("SLD_PARAM2", "PARAM2", -1, 0, nullptr, 1000.0f, 0.0f, 0, "%0.4f"), "",
     "Pitch factor per sounding frame.",
     OPS(TB808, set_DRUM_FACTOR_2_Raise, set_DRUM_FACTOR_2_Lower)},
    {REAL(TB808, DRUM_FACTOR_3), "drum_factor_3", "Amplitude", T::Real, 8.0f, 0.0f, 16.0f, 1.0f,
     DOWN_RAISES, 22, 1, "4", "7",
     KNOB("SLD_PARAM3", "PARAM3", -1, 0, nullptr, 1.0f, 0.0f, 0, "%3.0f"), "", "Drum amplitude.",
     OPS(TB808, set_DRUM_FACTOR_3_Raise, set_DRUM_FACTOR_3_Lower)},
    {REAL(TB808, DRUM_FACTOR_4), "drum_factor_4", "Phase multiplier", T::Real, 1.0f, 0.0f, 4.0f,
     0.1f, DOWN_RAISES, 23, 1, "2", "1",
     KNOB("SLD_PARAM4", "PARAM4", -1, 0, nullptr, 10.0f, 0.0f, 0, "%3.1f"), "",
     "Multiplies the phase inside the sine.",
     OPS(TB808, set_DRUM_FACTOR_4_Raise, set_DRUM_FACTOR_4_Lower)},
    // The noise voice (drum_noise.h): at a mix of 0 the drum is the plain kick; a decay of
    // 0.999 a frame lasts about 20 ms (a hat), 0.9997 about 80 ms (a snare).
    {REAL(TB808, DRUM_NOISE), "drum_noise", "Noise mix", T::Real, 0.0f, 0.0f, 1.0f, 0.05f,
     DOWN_RAISES, 24, 1, "d", "s", NO_WIDGET, "",
     "Noise mixed into the drum: 0 the kick alone, 1 noise alone (a hat or a snare).",
     OPS(TB808, set_DRUM_NOISE_Raise, set_DRUM_NOISE_Lower)},
    {REAL(TB808, DRUM_NOISE_DECAY), "drum_noise_decay", "Noise decay", T::Real, 0.999f, 0.99f,
     0.9999f, 0.0001f, DOWN_RAISES, 25, 1, "g", "f", NO_WIDGET, "",
     "The noise level's factor per sounding frame.",
     OPS(TB808, set_DRUM_NOISE_DECAY_Raise, set_DRUM_NOISE_DECAY_Lower)},
    {
#if SYNTH_DESK
        "Patterns",
#else
        "Hits",
#endif
        &get_hit,
        &set_hit,
        "step_hit",
        "step hits",
        T::StepHit,
        0.0f,
        0.0f,
        1.0f,
        1.0f,
        DOWN_RAISES,
        102,
        8,
        "azertyui",
        "AZERTYUI",
        NO_WIDGET,
        "",
        "A hit (1) or a rest (0) on each step of the pattern playing; the lower keys step its "
        "velocity round.",
        nullptr,
        nullptr},
};

// The OSC's "Lower" operations add (factor and offset divide the phase, so a larger one
// lowers the partials): Raise steps are negative, and dragging down runs Lower.
#define OSC_FACTOR(n, raise, lower)                                                                \
    {                                                                                              \
        REAL(OSC, OSC##n##_FACTOR), "osc" #n "_factor", "Oscillator " #n " factor", T::Real, 1.0f, \
            0.1f, 10.0f, -OSC::kFactorStep[n - 1], DOWN_LOWERS, 19 + n, 1, raise, lower,           \
            KNOB("SLD_OSC" #n "_FACTOR", "FACTOR", -1, 0, "OSC" #n, 3.0f, 0.0f, 0, "%3.3f"), "",   \
            "First divisor of oscillator " #n "'s phase.",                                         \
            OPS(OSC, set_OSC##n##_FACTOR_Raise, set_OSC##n##_FACTOR_Lower)                         \
    }
#define OSC_OFFSET(n, raise, lower)                                                                \
    {                                                                                              \
        REAL(OSC, OSC##n##_OFFSET), "osc" #n "_offset", "Oscillator " #n " offset", T::Real, 0.1f, \
            0.01f, 1.0f, -OSC::kOffsetStep, DOWN_LOWERS, 22 + n, 1, raise, lower,                  \
            KNOB("SLD_OSC" #n "_OFFSET", "OFFSET", -1, 0, "OSC" #n, 200.0f, 0.0f, 0, "%4.4f"), "", \
            "Second divisor of oscillator " #n "'s phase.",                                        \
            OPS(OSC, set_OSC##n##_OFFSET_Raise, set_OSC##n##_OFFSET_Lower)                         \
    }
#define OSC_SWITCH(n, def, key)                                                                  \
    {                                                                                            \
        WHOLE(OSC, OSC##n##_Toggle), "osc" #n "_toggle", "Oscillator " #n, T::Toggle, def, 0, 1, \
            0, DOWN_RAISES, 85 + n, 1, key, "", BUTTON("BUTTON_TOGGLE_OSC" #n, nullptr), "",     \
            "1: oscillator " #n " sounds.", ONE_OP(OSC, set_OSC##n##_Toggle)                     \
    }
#define OSC_WAVE(n)                                                                                \
    {                                                                                              \
        WHOLE(OSC, OSC##n##_TYPE), "osc" #n "_type", "Oscillator " #n " waveform", T::Enumeration, \
            float(n), 1.0f, 3.0f, 1.0f, DOWN_RAISES, 25 + n, 1, "", "",                            \
            BUTTON("BUTTON_TOGGLE_OSC_" #n "_TYPE", "%d"), "", "Waveform selector 1..3.",          \
            ONE_OP(OSC, set_OSC##n##_Type_Next)                                                    \
    }

constexpr ParamRow kOsc[] = {
#if SYNTH_DESK
    OSC_WAVE(1),
    OSC_WAVE(2),
    OSC_WAVE(3),
#endif
    OSC_SWITCH(1, 1.0f, "q"),
    OSC_SWITCH(2, 1.0f, "s"),
    OSC_SWITCH(3, 0.0f, "d"),
    OSC_FACTOR(1, "9", "6"),
    OSC_FACTOR(2, "8", "5"),
    OSC_FACTOR(3, "7", "4"),
    OSC_OFFSET(1, "f", "F"),
    OSC_OFFSET(2, "g", "G"),
    OSC_OFFSET(3, "h", "H"),
    // The bass line's accent and slide, on the OSC's steps too.
    {REAL(OSC, Accent_Amount), "accent_amount", "Accent amount", T::Real, 0.5f, 0.0f, 1.0f, 0.05f,
     DOWN_LOWERS, 12, 1, "K", "J", NO_WIDGET, "",
     "How much louder and brighter an accented step plays.",
     OPS(OSC, set_Accent_Amount_Raise, set_Accent_Amount_Lower)},
    {REAL(OSC, Slide_Time), "slide_time", "Slide time", T::Real, 60.0f, 1.0f, 500.0f, 5.0f,
     DOWN_LOWERS, 5, 1, "2", "1", NO_WIDGET, "ms",
     "Time constant of a slide's glide into the next step's note.",
     OPS(OSC, set_Slide_Time_Raise, set_Slide_Time_Lower)},
    {"Notes",     &get_osc_note, &set_osc_note,
     "step_note", "step notes",  T::StepNote,
     0.0f,        8.175799f,     12543.854f,
     1.0f,        DOWN_LOWERS,   102,
     8,           "azertyui",    "AZERTYUI",
     NO_WIDGET,   "Hz",          "The frequency of each step of the pattern.",
     nullptr,     nullptr},
};
#undef OSC_FACTOR
#undef OSC_OFFSET
#undef OSC_SWITCH
#undef OSC_WAVE
#undef REAL
#undef WHOLE
#undef OPS
#undef ONE_OP
#undef KNOB
#undef BUTTON
#undef NO_WIDGET

template <int N>
ParamRows rows_of(const ParamRow (&rows)[N]) {
    ParamRows out;
    for (const ParamRow& r : rows) out.push_back(&r);
    return out;
}

int kind_index(const char* kind) {
    for (int k = 0; k < 3; ++k)
        if (kind != nullptr && std::strcmp(kind, kParamKinds[k]) == 0) return k;
    return -1;
}

}  // namespace

const ParamRows& common_param_rows() {
    static const ParamRows rows = rows_of(kCommon);
    return rows;
}

const ParamRows& kind_param_rows(const char* kind) {
    static const ParamRows none;
    static const ParamRows kinds[] = {rows_of(kTb303), rows_of(kTb808), rows_of(kOsc)};
    const int k = kind_index(kind);
    return k < 0 ? none : kinds[k];
}

const ParamRows& kind_param_rows(const INSTRUMENT& instrument) {
    const KindDescriptor* kind = kind_of(instrument);
    return kind != nullptr ? kind->rows() : kind_param_rows("");
}

const ParamRows& param_rows(const char* kind) {
    auto joined = [](const char* k) {
        ParamRows r = common_param_rows();
        for (const ParamRow* p : kind_param_rows(k)) r.push_back(p);
        return r;
    };
    static const ParamRows all[] = {joined(kParamKinds[0]), joined(kParamKinds[1]),
                                    joined(kParamKinds[2])};
    const int k = kind_index(kind);
    return k < 0 ? common_param_rows() : all[k];
}

const ParamRow* find_param(const char* kind, const char* field) {
    for (const ParamRow* r : param_rows(kind))
        if (std::strcmp(r->field, field) == 0) return r;
    return nullptr;
}

std::unique_ptr<INSTRUMENT> make_instrument(const char* kind) {
    const KindDescriptor* k = find_kind(kind);
    return k != nullptr ? k->make() : find_kind("TB808")->make();  // as before: any other name
}

ParamField param_field(INSTRUMENT& instrument, const ParamRow& row) {
    const FieldDesc* f = row.is_step() ? nullptr : record_fields(instrument).find(row.field);
    const FieldType wanted = row.is_integer() ? FieldType::Int : FieldType::Real;
    if (f == nullptr || f->type != wanted || f->count() != 1) return {};
    return {f->locate(instrument), row.is_integer()};
}

void apply_param_defaults(INSTRUMENT& instrument, const ParamRows& rows) {
    for (const ParamRow* r : rows)
        if (!r->is_step()) r->set(instrument, 0, r->def);
}

}  // namespace SYNTH_NS
