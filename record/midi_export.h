// The rack's lines as a Standard MIDI File (type 1) that a DAW reads: the tempo, then one
// track per instrument on its rack channel (instrument id n on channel n + 1), for a
// chosen number of rounds of the rack's longest pattern: every track runs over the same
// bars, a shorter pattern repeating and a rest staying a rest. Built once per engine generation
// (record_midi_term, record_midi_desk).
//
// A step is a sixteenth note. Bass-line (TB303) and OSC steps become notes at the
// nearest semitone of their frequency, one step long; drum (TB808) hits become notes of
// key 36 (a bass drum in the General MIDI drum map), one step long. With swing every
// second sixteenth is placed late and the pairs keep their length, as the instrument
// plays them (at 96 ticks a quarter the swing is rounded to a tick). In the window's
// generation a round plays the pattern the instrument is on, and the next rounds follow
// the pattern chain when it is on, as the step clock does.
//
// Thread: user interface. It reads the live instruments' fields whole, as the status
// display does; a step edited meanwhile may show its old or its new value.
#pragma once

#include <string>
#include <vector>

#include "engine/instrument.h"

namespace SYNTH_NS {

constexpr int kDrumKey = 36;
constexpr double kMaxCentsOff = 10.0;  // notes further off their semitone are listed

struct MidiLines {
    std::vector<uint8_t> bytes;  // the file
    std::vector<std::string>
        off_pitch;  // one line per note more than kMaxCentsOff off, or unplayable
};

MidiLines midi_lines(const std::vector<INSTRUMENT*>& rack, int bpm, int rounds);

// Writes the file through the safe writer; "" on success, else the reason. The lines of
// the notes off their semitone are added to `off_pitch`.
std::string export_midi(const std::vector<INSTRUMENT*>& rack, int bpm, int rounds,
                        const std::string& path, std::vector<std::string>* off_pitch);

// For the keys of the two programs: writes "rack-YYYYMMDD-HHMMSS.mid" (a new file) of
// kKeyRounds rounds, lists the notes off their semitone on standard error, and returns a
// line for the user.
constexpr int kKeyRounds = 4;
std::string export_midi_now(const std::vector<INSTRUMENT*>& rack, int bpm);

}  // namespace SYNTH_NS
