#include "rack/midi/program_change.h"

#include "engine/tables/kinds.h"

namespace SYNTH_NS {

bool program_change([[maybe_unused]] INSTRUMENT& instrument, [[maybe_unused]] int program) {
#if SYNTH_DESK
    // OSC plays one pattern; only the pattern banks of TB303 and TB808 take requests.
    const KindDescriptor* kind = kind_of(instrument);
    if (kind == nullptr || kind->patterns == 1) return false;
    if (program < 0 || program >= instrument.Pattern_Count) return false;
    instrument.set_Next_Pattern(program);
    return true;
#else
    return false;
#endif
}

}  // namespace SYNTH_NS
