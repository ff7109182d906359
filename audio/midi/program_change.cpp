/*
 * Returns false for every program and leaves the instrument unchanged.
 */
#include "audio/midi/program_change.h"

namespace SYNTH_NS {

bool program_change(INSTRUMENT&, int) { return false; }

}  // namespace SYNTH_NS
