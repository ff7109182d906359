// Placeholder until state records are written field by field from the tables.
#include "instrument.h"

namespace SYNTH_NS {
int OSC::load_state(FILE*) { return 1; }
int OSC::save_state(FILE*) { return 1; }
int TB303::load_state(FILE*) { return 1; }
int TB303::save_state(FILE*) { return 1; }
int TB808::load_state(FILE*) { return 1; }
int TB808::save_state(FILE*) { return 1; }
}  // namespace SYNTH_NS
