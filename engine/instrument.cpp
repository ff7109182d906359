#include "engine/instrument.h"

#include <algorithm>
#include <cmath>

#include "engine/tables/param_table.h"
#include "engine/transport/tempo.h"
#include "engine/voices/effect_chain.h"
#include "engine/voices/swing.h"

namespace SYNTH_NS {

int Frequency = 44100;
int BufferSize = 65536;
sint BPM{133};
sint Rack_Swing{synth::kSwingStraight};

int INSTRUMENT::num = 0;

INSTRUMENT::INSTRUMENT()
    : id(num++),
      Pattern_Size(0),
      Step(0),
      Step_Sample(0),
#if SYNTH_DESK
      Next_Pattern(0),
      Pattern_Chain(0),
      Pattern_Count(22),
      Pattern(0),
#endif
      NoteDur(0.0f) {
    apply_param_defaults(*this, common_param_rows());
    recalculate_NoteDur();
    set_filter_HiCutOff(Filter_HiCutOff);
}

INSTRUMENT::~INSTRUMENT() = default;

int INSTRUMENT::load_state(FILE*) { return 1; }
int INSTRUMENT::save_state(FILE*) { return 1; }
signed char INSTRUMENT::callback(FSOUND_STREAM*, void*, int, void*) { return 1; }

int INSTRUMENT::set_Volume_Raise() {
    if (Volume < 1.0f) Volume = Volume + 0.01f;
    return 1;
}

int INSTRUMENT::set_Volume_Lower() {
    if (Volume > -1.0f) Volume = Volume - 0.01f;
    return 1;
}

// A key moves the pan by a tenth of the way to either side.
int INSTRUMENT::set_Pan_Raise() {
    Pan = std::min(Pan.get() + 5, synth::kPanMost);
    return 1;
}

int INSTRUMENT::set_Pan_Lower() {
    Pan = std::max(Pan.get() - 5, -synth::kPanMost);
    return 1;
}

int INSTRUMENT::set_Swing_Next() {
    Swing = synth::next_swing(Swing);
    return 1;
}

int INSTRUMENT::set_Swing_Previous() {
    Swing = synth::previous_swing(Swing);
    return 1;
}

void INSTRUMENT::set_filter_HiCutOff(int c) {
    Filter_HiCutOff = c;
    Filter_Pos = 0.0f;
    Filter_Speed = 0.0f;
    Filter_Damping = 0.995f;
    Filter_Cut = static_cast<float>(c);
    Filter_Coef = filter_coefficient(Filter_Cut, rate_);
}

void INSTRUMENT::recalculate_NoteDur() { NoteDur = synth::note_duration(rate_, BPM.get()); }

void INSTRUMENT::set_rate(int frames_per_second) {
    rate_ = frames_per_second;
    recalculate_NoteDur();
    Filter_Coef = filter_coefficient(Filter_Cut, rate_);
}

int INSTRUMENT::length_of([[maybe_unused]] int row) const {
#if SYNTH_DESK
    const int own = Pattern_Lengths[synth::pattern_index(row)];
    if (own > 0) return std::min(own, synth::kPatternSteps);
#endif
    return std::clamp(Pattern_Size.get(), 1, synth::kPatternSteps);
}

int INSTRUMENT::pattern_length() const {
#if SYNTH_DESK
    return length_of(pattern_row());
#else
    return length_of(0);
#endif
}

void INSTRUMENT::set_pattern_length(int steps) {
    steps = std::clamp(steps, 1, synth::kPatternSteps);
#if SYNTH_DESK
    Pattern_Lengths[pattern_row()] = steps;
#else
    Pattern_Size = steps;
#endif
}

void INSTRUMENT::enter_bar_late(int p, int frames_past) {
    // The step before the bar line again, ending at the next frame (as a forced boundary
    // does), and the bar's first step then counted from where the bar line was.
    Step = pattern_length() - 1;
    Step_Sample = static_cast<int>(std::clamp(NoteDur.get(), 0.0f, 1e9f));
    bar_step_ = synth::kStepsPerBar - 1;
    queue_pattern_to_bar(p);
    late_frames_ = frames_past;
}

#if SYNTH_DESK
int INSTRUMENT::pattern_row() const { return synth::pattern_index(Pattern); }
#endif

// NoteFreq(a) = 8.1757989 * 2^((a + 11) / 12), the exponent an integer division.
float NoteFreq(int a) {
    const int q = (a + 11) / 12;
    return static_cast<float>(std::ldexp(8.1757989, q));
}

// FreqNote(f) = trunc(sqrt(f / 8.1757989) * 12 - 11), in single precision. A negative
// frequency plays its magnitude backwards, so it shows the note of its magnitude.
int FreqNote(float f) {
    if (std::isnan(f)) return -11;
    const float r = std::sqrt(std::fabs(f) / 8.1757989f) * 12.0f - 11.0f;
    if (!(r < 2147483520.0f)) return 2147483520;
    return static_cast<int>(r);
}

}  // namespace SYNTH_NS
