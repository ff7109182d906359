/*
 * Both functions return without writing to the given stream.
 */
#include "audio/midi/help.h"

namespace SYNTH_NS {

void print_midi_help(FILE*) {}
void print_midi_markdown(FILE*) {}

}  // namespace SYNTH_NS
