// Recorded knob moves in a song's MIDI export (midi_export.h's song hook): each lane of a
// section becomes Control Changes of its parameter's controller (the parameter table's CC,
// the one a controller moves it with, rack/midi/cc_table.h) on its instrument's track,
// wherever that section plays in the export: the section's first value on its first
// tick, then each point at its tick (a point between two ticks on the earlier one). A
// parameter without a controller is left out. Values are mapped back onto 0..127 as the
// CC table maps them forward: a knob's range evenly, a switch 0 or 127, a selector's choice
// at the middle of its values.
//
// Thread: user interface (reads the lanes through automation::lanes()).
#pragma once

#include <vector>

#include "engine/compose/arrangement.h"
#include "engine/instrument.h"
#include "engine/tables/param_table.h"
#include "record/smf.h"

namespace SYNTH_NS {

// The controller value (0..127) that gives `value` to the parameter of `row`.
int cc_of_value(const ParamRow& row, float value);

void automation_song_cc(const synth::Arrangement& song, const std::vector<INSTRUMENT*>& by_id,
                        int bars, std::vector<smf::Track>& tracks);

}  // namespace SYNTH_NS
