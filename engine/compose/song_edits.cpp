#include "engine/compose/song_edits.h"

namespace synth {

bool SongEdits::undo() {
    if (!history_.undo(song_)) return false;
    board_.publish(song_);
    return true;
}

bool SongEdits::redo() {
    if (!history_.redo(song_)) return false;
    board_.publish(song_);
    return true;
}

void SongEdits::replace(const Arrangement& song) {
    history_.clear();
    song_ = song;
    board_.publish(song_);
}

}  // namespace synth
