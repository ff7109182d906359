// What synthterm prints in each pass: the help lines of the selected kind, then the
// status of every instrument between separators, then the channel count.
#pragma once

#include "console/key_map.h"

namespace console {

// The first line: how the selected instrument makes a sound, or where the keys are.
void print_hint(term::INSTRUMENT& selected);
// The selected kind's key lines.
void print_help(const term::INSTRUMENT& selected);
// Separator, then for each instrument "-->" if selected, its status and a separator.
void print_rack(const Rack& rack);
// Under the channel count: tempo to two decimals, what drives the steps, play state.
void print_sync_line();

}  // namespace console
