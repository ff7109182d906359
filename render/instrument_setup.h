// Building, setting up and playing instruments for an offline render, in the
// generation this file is compiled for (SYNTH_DESK 0 or 1). Bad input throws
// synthrender::UsageError; an output that cannot be written, synthrender::RunError.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/instrument.h"
#include "engine/voices/rack.h"  // make_instrument
#include "options.h"

namespace SYNTH_NS {

// FIELD=VALUE written through the instrument's field table.
void apply_set(INSTRUMENT& instrument, const std::string& name_text, const std::string& value);
void load_record(INSTRUMENT& instrument, const std::string& path);  // a state file
void save_record(INSTRUMENT& instrument, const std::string& path);  // through the safe writer

// Writes options.midi, when asked, from the instruments' lines; the notes off their
// semitone are listed on standard error.
void write_midi(const synthrender::Options& options, const std::vector<INSTRUMENT*>& instruments);

// Renders the instruments to options.out (their mix) and to `stems` (none, or one path
// per instrument), block by block, in the order given; prints the notices if asked.
void play(const synthrender::Options& options, const std::vector<INSTRUMENT*>& instruments,
          const std::vector<std::string>& stems);

}  // namespace SYNTH_NS
