// The undo / redo history of one instrument's pattern edits. An edit is recorded by the
// pattern as it was before the edit; undo puts it back and keeps the pattern it replaced
// for redo; a new edit drops what could be redone. The oldest edits fall out past kDepth.
//
// Threads: the interface thread only (it allocates). An edit from elsewhere (a MIDI note
// being recorded) is handed to the interface thread and recorded there.
#pragma once

#include <deque>

#include "engine/compose/pattern.h"

namespace synth {

class PatternHistory {
  public:
    static constexpr int kDepth = 64;  // edits that can be undone, and redone

    // Records `before`, the pattern as it was before an edit.
    void record(const Pattern& before);

    // `now` is the pattern as it is; undo replaces it with the pattern to write back (the
    // row it came from may differ from the one playing) and keeps `now` for redo. False,
    // and `now` untouched, when there is nothing to undo. Redo is the mirror image.
    bool undo(Pattern& now);
    bool redo(Pattern& now);

    // The pattern `now` should read from: the row of the edit undo (or redo) would
    // restore; -1 when there is none.
    int undo_row() const { return undo_.empty() ? -1 : undo_.back().row; }
    int redo_row() const { return redo_.empty() ? -1 : redo_.back().row; }

  private:
    static void push(std::deque<Pattern>& stack, const Pattern& p);
    static bool swap_top(std::deque<Pattern>& from, std::deque<Pattern>& to, Pattern& now);

    std::deque<Pattern> undo_;  // newest at the back
    std::deque<Pattern> redo_;
};

}  // namespace synth
