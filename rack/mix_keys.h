// Pan and swing as both programs show and read them. An instrument's pan and swing are
// rows of the parameter table, with its keys (F12 / F11 pan right / left, "|" the swing's
// next amount); the rack's swing, which belongs to no instrument, has "`". Both swing
// keys step the round 50-54-58-62-66-71-75 (engine/voices/swing.h); an instrument plays
// the larger of its own swing and the rack's.
// Interface thread only; the audio thread reads each value whole at its next block.
#pragma once

#include <string>

#include "engine/instrument.h"

namespace SYNTH_NS {

constexpr int kRackSwingKey = '`';

// The rack's swing to the next amount of the round for its key; false for any other key.
bool rack_swing_key(int ch);
// The instrument's pan or swing moved by its row's key, named as the table names keys
// ("|", "F12"); false for any other key.
bool instrument_mix_key(INSTRUMENT& instrument, const char* key);

// "C", "L25", "R50".
std::string pan_text(int pan);
// "Pan L25  swing 58 %" and, when the rack swings, "(rack 54 %)".
std::string mix_text(const INSTRUMENT& instrument);
// A line for an instrument whose pan or own swing is not at its default: "PAN [L25]
// SWING [58 %]"; empty otherwise, so a rack at its defaults shows as it always has.
std::string mix_status(const INSTRUMENT& instrument);
// " swing 58 %" while the rack swings; empty while it is straight.
std::string rack_swing_text();

}  // namespace SYNTH_NS
