// The --help-midi text of this generation's program: the channel table, the CC tables
// (printed from the same rows apply_cc uses), Program Change, notes and clock.
// Also writes the README's Markdown tables (tools/midi_tables), from the same rows.
#pragma once

#include <cstdio>

#include "engine/instrument.h"

namespace SYNTH_NS {

void print_midi_help(FILE* out);      // plain text for a terminal
void print_midi_markdown(FILE* out);  // the README's tables

}  // namespace SYNTH_NS
