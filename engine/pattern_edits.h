// Pattern edits with undo: the one way the front ends (keys, knobs, the wheel, the tools,
// notes recorded from a keyboard) change an instrument's pattern so that the change can
// be undone. Each instrument has its own history; the clipboard and the generator's
// settings are the rack's.
//
// Threads: the interface thread only. The audio thread keeps reading the cells, each
// written whole, while an edit writes them.
#pragma once

#include <map>

#include "engine/pattern_generator.h"
#include "engine/pattern_history.h"
#include "engine/pattern_tools.h"
#include "instrument.h"

namespace SYNTH_NS {

// The pattern playing (or the bank row `row`) of an instrument as plain values; size 0
// for an instrument without a pattern.
synth::Pattern read_pattern(INSTRUMENT& instrument);
synth::Pattern read_pattern(INSTRUMENT& instrument, int row);
// Writes p's cells into the row p came from.
void write_pattern(INSTRUMENT& instrument, const synth::Pattern& p);

enum class PatternTool {
    Copy, Paste, Clear,
    SemitoneDown, SemitoneUp, OctaveDown, OctaveUp,
    RotateLeft, RotateRight,
    Generate,      // again, from the seed shown
    GenerateNext,  // from the next seed
};

class PatternEdits {
public:
    // Runs `edit`, which changes the instrument's pattern playing; the pattern as it was
    // is recorded when the edit changed it. True if it did.
    template <typename Edit>
    bool edit(INSTRUMENT& instrument, Edit edit) {
        const synth::Pattern before = read_pattern(instrument);
        edit();
        return settle(instrument, before);
    }
    // One gesture made of many small edits (a knob drag): one undo for all of them.
    void begin(INSTRUMENT& instrument);
    bool end(INSTRUMENT& instrument);
    // Records the pattern playing, as it is, before an edit made elsewhere.
    void record(INSTRUMENT& instrument);

    bool undo(INSTRUMENT& instrument);
    bool redo(INSTRUMENT& instrument);
    bool run(INSTRUMENT& instrument, PatternTool tool);

    synth::PatternHistory& history(const INSTRUMENT& instrument) { return histories_[&instrument]; }
    synth::GeneratorSettings generator;
    synth::PatternClip clip;

private:
    bool settle(INSTRUMENT& instrument, const synth::Pattern& before);
    bool apply_tool(synth::Pattern& p, PatternTool tool);
    std::map<const INSTRUMENT*, synth::PatternHistory> histories_;
    std::map<const INSTRUMENT*, synth::Pattern> gestures_;  // begun, not yet ended
};

// The program's pattern edits (interface thread).
PatternEdits& pattern_edits();

}  // namespace SYNTH_NS
