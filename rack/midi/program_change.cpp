#include "rack/midi/program_change.h"

#include "engine/tables/kinds.h"

namespace SYNTH_NS {

int late_program_frames() { return Frequency * kLateProgramMs / 1000; }

bool program_change([[maybe_unused]] INSTRUMENT& instrument, [[maybe_unused]] int program) {
#if SYNTH_DESK
    // OSC plays one pattern; only the pattern banks of TB303 and TB808 take requests.
    const KindDescriptor* kind = kind_of(instrument);
    if (kind == nullptr || kind->patterns == 1) return false;
    if (program < 0 || program >= instrument.Pattern_Count) return false;
    // Sent on the bar line, a program arrives a little after it (a host's or the cable's
    // delay): up to kLateProgramMs after the bar's first frame it still takes that bar.
    const int late = instrument.Step_Sample.get();
    if (instrument.bar_step() == 0 && late >= 0 && late <= late_program_frames()) {
        instrument.enter_bar_late(program, late + 1);
    } else {
        instrument.queue_pattern_to_bar(program);
    }
    return true;
#else
    return false;
#endif
}

}  // namespace SYNTH_NS
