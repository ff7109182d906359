// Placeholder until the status text is printed.
#include "instrument.h"

namespace SYNTH_NS {
void OSC::affiche() {}
void TB303::affiche() {}
void TB808::affiche() {}
}  // namespace SYNTH_NS
