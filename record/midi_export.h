// The rack's lines as a Standard MIDI File (type 1) that a DAW reads: the tempo, then one
// track per instrument on its rack channel (instrument id n on channel n + 1), for a
// chosen number of rounds of the rack's longest pattern: every track runs over the same
// bars, a shorter pattern repeating and a rest staying a rest. Built once per engine generation
// (record_midi_term, record_midi_desk).
//
// A step is a sixteenth note. Bass-line (TB303) and OSC steps become notes at the
// nearest semitone of their frequency, one step long; drum (TB808) hits become notes of
// key 36 (a bass drum in the General MIDI drum map), one step long. In the window's
// generation a round plays the pattern the instrument is on, and the next rounds follow
// the pattern chain when it is on, as the step clock does.
//
// Thread: user interface. It reads the live instruments' fields whole, as the status
// display does; a step edited meanwhile may show its old or its new value.
#pragma once

#include <string>
#include <vector>

#include "engine/compose/arrangement.h"
#include "engine/instrument.h"
#include "record/smf.h"

namespace SYNTH_NS {

constexpr int kDrumKey = 36;
constexpr double kMaxCentsOff = 10.0;  // notes further off their semitone are listed

struct MidiLines {
    std::vector<uint8_t> bytes;  // the file
    std::vector<std::string>
        off_pitch;  // one line per note more than kMaxCentsOff off, or unplayable
};

MidiLines midi_lines(const std::vector<INSTRUMENT*>& rack, int bpm, int rounds);

// The song's lines: the sections in turn from bar 1, each instrument playing its pattern
// of the section from the pattern's first step over the section's bars (nothing where it
// is silent), every track ending on the same tick; the tempo map the rack's tempo `bpm`
// with each section's own tempo from its first bar. `bars` cuts it (0: the whole song,
// every section once; a loop set for writing is not followed).
MidiLines midi_song(const std::vector<INSTRUMENT*>& rack, const synth::Arrangement& song, int bpm,
                    int bars);
std::string export_song_midi(const std::vector<INSTRUMENT*>& rack, const synth::Arrangement& song,
                             int bpm, int bars, const std::string& path,
                             std::vector<std::string>* off_pitch);

// Where recorded knob moves join a song's export: called once the tracks are made (one
// per instrument, by id, as in the file) and before the file is written; it adds each
// track's Control Changes (smf::Track::controls). Set once by the automation layer.
using SongMidiHook = void (*)(const synth::Arrangement& song, const std::vector<INSTRUMENT*>& by_id,
                              int bars, std::vector<smf::Track>& tracks);
void set_song_midi_hook(SongMidiHook hook);

// Writes the file through the safe writer; "" on success, else the reason. The lines of
// the notes off their semitone are added to `off_pitch`.
std::string export_midi(const std::vector<INSTRUMENT*>& rack, int bpm, int rounds,
                        const std::string& path, std::vector<std::string>* off_pitch);

// For the keys of the two programs: writes "rack-YYYYMMDD-HHMMSS.mid" (a new file): in
// song mode the program's song (song_player.h) whole, else kKeyRounds rounds; lists the notes off
// their semitone on standard error, and returns a line for the user.
constexpr int kKeyRounds = 4;
std::string export_midi_now(const std::vector<INSTRUMENT*>& rack, int bpm);

}  // namespace SYNTH_NS
