// Building, setting up and playing instruments for an offline render, in the
// generation this file is compiled for (SYNTH_DESK 0 or 1). Bad input throws
// synthrender::UsageError; an output that cannot be written, synthrender::RunError.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/compose/arrangement.h"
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
// Writes options.midi, when asked, from the song: the sections' lines over options.bars
// (0: the whole song), with the song's tempos.
void write_song_midi(const synthrender::Options& options,
                     const std::vector<INSTRUMENT*>& instruments, const synth::Arrangement& song);

// `before_pass`, when given, runs before each pass (mixdown.h): a song's player.
void play(const synthrender::Options& options, const std::vector<INSTRUMENT*>& instruments,
          const std::vector<std::string>& stems,
          std::function<int(long done, int frames)> before_pass = nullptr);

}  // namespace SYNTH_NS
