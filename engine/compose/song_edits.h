// The arrangement as the front ends edit it, with undo: each edit changes the song the
// interface thread holds, records the song as it was and publishes the new one to the
// audio thread (song_board.h). The song page's keys and the window's song strip call
// these; a rack file loaded replaces the song (and clears the history).
//
// Thread: the interface thread only (it allocates).
#pragma once

#include "engine/compose/arrangement.h"
#include "engine/transport/song_board.h"

namespace synth {

class SongEdits {
  public:
    explicit SongEdits(SongBoard& board) : board_(board) {}

    const Arrangement& song() const { return song_; }

    // Runs `change(Arrangement&)`, which returns true when it changed the song: the song
    // as it was is recorded for undo and the new one is published. Returns what it did.
    // For example: edits.edit([](Arrangement& a) { return a.duplicate(2); });
    template <typename Change>
    bool edit(Change change) {
        Arrangement next = song_;
        if (!change(next) || next == song_) return false;
        history_.record(song_);
        song_ = next;
        board_.publish(song_);
        return true;
    }
    bool undo();
    bool redo();
    // A song loaded (a rack file, a new rack): no history, published at once.
    void replace(const Arrangement& song);

  private:
    SongBoard& board_;
    Arrangement song_;
    ArrangementHistory history_;
};

}  // namespace synth
