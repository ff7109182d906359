#include "engine/instrument.h"

#include <algorithm>
#include <cmath>

#include "engine/tables/param_table.h"
#include "engine/transport/tempo.h"
#include "engine/voices/effect_chain.h"

namespace SYNTH_NS {

int Frequency = 44100;
int BufferSize = 65536;
sint BPM{133};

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

void INSTRUMENT::enter_bar_late(int p, int frames_past) {
    // The step before the bar line again, ending at the next frame (as a forced boundary
    // does), and the bar's first step then counted from where the bar line was.
    Step = std::max(1, Pattern_Size.get()) - 1;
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
