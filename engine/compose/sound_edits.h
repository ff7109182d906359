// Sound edits with undo: a knob drag, a switch, a waveform click or a key that changes
// any row of the parameter table but the pattern's steps (volume, filter, envelope,
// power, oscillators, drum factors ...) can be undone, beside the pattern edits
// (pattern_edits.h), with a history of its own per instrument: "O" undoes the last sound
// edit of the instrument, "P" redoes it. A knob drag, from press to release, is one edit.
//
// What the music moves by itself (the envelope's gain under the LFO) is neither an edit
// nor written back by an undo.
//
// Threads: the interface thread only (it allocates). The audio thread keeps reading the
// fields, each written whole, while an undo writes them.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <vector>

#include "engine/instrument.h"

namespace SYNTH_NS {

// Every sound row's value, in table order; a row that moves by itself holds NaN.
struct SoundState {
    std::vector<float> values;
    bool same(const SoundState& other) const;  // NaN matches anything
};
SoundState read_sound(INSTRUMENT& instrument);
void write_sound(INSTRUMENT& instrument, const SoundState& state);  // NaN rows left as they are

class SoundEdits {
  public:
    static constexpr size_t kDepth = 64;  // edits that can be undone, and redone

    // Runs `change`; the sound as it was is recorded when the change changed it. Within a
    // gesture the change is the gesture's. True when recorded.
    // Every row it changed is told to the automation recorder (automation_player.h), a
    // knob drag's steps one by one.
    template <typename Change>
    bool edit(INSTRUMENT& instrument, Change change) {
        const SoundState before = read_sound(instrument);
        change();
        tell_automation(instrument, before);
        if (gestures_.count(&instrument) != 0) return false;
        return settle(instrument, before);
    }
    // One gesture (a knob drag): one undo for all it changed. A second begin keeps the first.
    void begin(INSTRUMENT& instrument);
    bool end(INSTRUMENT& instrument);

    bool undo(INSTRUMENT& instrument);
    bool redo(INSTRUMENT& instrument);

  private:
    struct History {
        std::deque<SoundState> undo, redo;  // newest at the back
    };
    bool settle(INSTRUMENT& instrument, const SoundState& before);
    static void tell_automation(INSTRUMENT& instrument, const SoundState& before);
    static bool swap_top(INSTRUMENT& instrument, std::deque<SoundState>& from,
                         std::deque<SoundState>& to);
    std::map<const INSTRUMENT*, History> histories_;
    std::map<const INSTRUMENT*, SoundState> gestures_;  // begun, not yet ended
};

// The program's sound edits (interface thread).
SoundEdits& sound_edits();

}  // namespace SYNTH_NS
