// Pattern edits with undo: the one way the front ends (keys, knobs, the wheel, the tools,
// notes recorded from a keyboard) change an instrument's pattern so that the change can
// be undone. Each instrument has its own history; the clipboard and the generator's
// settings are the rack's.
//
// Threads: the interface thread only. The audio thread keeps reading the cells, each
// written whole, while an edit writes them.
#pragma once

#include <map>

#include "engine/compose/pattern_generator.h"
#include "engine/compose/pattern_history.h"
#include "engine/compose/pattern_tools.h"
#include "engine/instrument.h"

namespace SYNTH_NS {

// The pattern playing (or the bank row `row`) of an instrument as plain values; size 0
// for an instrument without a pattern.
synth::Pattern read_pattern(INSTRUMENT& instrument);
synth::Pattern read_pattern(INSTRUMENT& instrument, int row);
// Writes p's cells into the row p came from.
void write_pattern(INSTRUMENT& instrument, const synth::Pattern& p);

enum class PatternTool {
    Copy,
    Paste,
    Clear,
    SemitoneDown,
    SemitoneUp,
    OctaveDown,
    OctaveUp,
    RotateLeft,
    RotateRight,
    Generate,      // again, from the seed shown
    GenerateNext,  // from the next seed
};

class PatternEdits {
  public:
    // Runs `change`, which changes the instrument's pattern playing; the pattern as it was
    // is recorded when the edit changed it. True if it did.
    // Within a gesture the edit is the gesture's.
    template <typename Change>
    bool edit(INSTRUMENT& instrument, Change change) {
        if (gestures_.count(&instrument) != 0) return change(), false;
        const synth::Pattern before = read_pattern(instrument);
        change();
        return settle(instrument, before);
    }
    // One gesture made of many small edits (a knob drag): one undo for all of them. A
    // second begin before the end keeps the first.
    void begin(INSTRUMENT& instrument);
    bool end(INSTRUMENT& instrument);
    // Records the pattern playing, as it is, before an edit made elsewhere.
    void record(INSTRUMENT& instrument);
    // Once per screen pass: a change of the pattern playing made since the last look by
    // anything but these edits (a MIDI controller on the audio thread, a state file
    // loaded) is recorded as one edit; changes seen at consecutive looks are one edit (a
    // controller swept). True when there was such a change: the pattern shown is stale.
    bool look(INSTRUMENT& instrument);

    bool undo(INSTRUMENT& instrument);
    bool redo(INSTRUMENT& instrument);
    bool run(INSTRUMENT& instrument, PatternTool tool);

    synth::PatternHistory& history(const INSTRUMENT& instrument) { return histories_[&instrument]; }
    synth::GeneratorSettings generator;
    synth::PatternClip clip;

  private:
    struct Seen {
        synth::Pattern pattern;  // the pattern playing at the last look or edit
        bool changing = false;   // the last look found an outside change
    };
    bool settle(INSTRUMENT& instrument, const synth::Pattern& before);
    void saw(INSTRUMENT& instrument);  // what plays now is known
    bool apply_tool(synth::Pattern& p, PatternTool tool);
    std::map<const INSTRUMENT*, synth::PatternHistory> histories_;
    std::map<const INSTRUMENT*, synth::Pattern> gestures_;  // begun, not yet ended
    std::map<const INSTRUMENT*, Seen> seen_;
};

// The program's pattern edits (interface thread).
PatternEdits& pattern_edits();

}  // namespace SYNTH_NS
