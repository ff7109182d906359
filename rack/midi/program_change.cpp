#include "rack/midi/program_change.h"

namespace SYNTH_NS {

int late_program_frames() { return Frequency * kLateProgramMs / 1000; }

bool program_change(INSTRUMENT& instrument, int program) {
    // OSC in the window plays one pattern and takes no program.
    if (instrument.bank_size() == 1) return false;
    if (program < 0 || program >= instrument.bank_size()) return false;
    // Sent on the bar line, a program arrives a little after it (a host's or the cable's
    // delay): up to kLateProgramMs after the bar's first frame it still takes that bar.
    const int late = instrument.Step_Sample.get();
    if (instrument.bar_step() == 0 && late >= 0 && late <= late_program_frames()) {
        instrument.enter_bar_late(program, late + 1);
    } else {
        instrument.queue_pattern_to_bar(program);
    }
    return true;
}

}  // namespace SYNTH_NS
