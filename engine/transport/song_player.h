// The song as the rack plays it: the arrangement the interface thread publishes
// (song_board.h) applied to the instruments at the bar lines, and the song position.
//
// At the start of every pass of the streams, before the instruments render, the audio
// thread calls pass(). It counts the bar lines the rack has gone through (every
// instrument's steps run on one grid of kStepsPerBar steps per bar), keeps the position
// (sixteenths since bar 1) on the board for the displays, and in song mode, during the
// last bar before a section begins (or before a loop or the song's end takes the song
// back), queues to that bar line, for each instrument, the section's pattern from its
// first step (INSTRUMENT::queue_pattern_to_bar) and its power (off for kSilent, on again
// after a silence: INSTRUMENT::queue_power_to_bar). The section's tempo is played through
// the tempo owner (tempo_owner.h) at the first pass of the section. A pass is shorter than
// a bar at every tempo the rack plays (16384 frames at most against 35280 at 300 BPM).
//
// Threads: pass() and locate() on the audio thread (bounded, no allocation, no lock);
// request_locate() and mode changes through the board on the interface thread; the
// position anywhere (board().position()).
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/compose/song_edits.h"
#include "engine/instrument.h"
#include "engine/transport/song_board.h"

namespace SYNTH_NS {

class SongPlayer {
  public:
    synth::SongBoard& board() { return board_; }

    // Audio thread, before the instruments render a pass (rack: the instruments, any order).
    void pass(const std::vector<INSTRUMENT*>& rack);
    // Audio thread, between passes: the song moves to sixteenth `position` (a Song
    // Position Pointer, a transport's locate, play-from): the position, and in song mode
    // every instrument's pattern, power and step (in its section, from the section's
    // first bar) and the section's tempo, at once.
    void locate(int64_t position, const std::vector<INSTRUMENT*>& rack);
    // Audio thread: play starts again from the top (the keys' play): in song mode from
    // the first bar of the play-from section, in pattern mode the bar count from bar 1.
    // Called after every instrument's begin_step(0, true).
    void restart(const std::vector<INSTRUMENT*>& rack);
    // Audio thread, after every instrument's begin_step(position, true) (MIDI Start,
    // Continue): the song goes on from sixteenth `position`: in song mode every instrument
    // takes its section's pattern there at once (as locate()), in pattern mode the bar
    // count follows the steps.
    void begin(int64_t position, const std::vector<INSTRUMENT*>& rack);
    // Interface thread: locate to `position` at the audio thread's next pass (play from a
    // section: arrangement.first_bar(s) x kStepsPerBar).
    void request_locate(int32_t position) { locate_to_.store(position, std::memory_order_relaxed); }

    // Frames from the next frame to the next bar line of `reference`'s steps, at its
    // step length.
    static int64_t frames_to_bar(const INSTRUMENT& reference);
    // Audio thread, after pass(): the next bar line changes the tempo (a section with a
    // tempo of its own begins, or one without after it). The outputs split their pass
    // there and call pass() again at that frame, and the offline render ends its pass
    // there, so the new tempo is heard from the bar's first frame in both alike.
    bool tempo_changes_at_next_bar() const { return tempo_at_next_bar_; }

  private:
    void enter_next(const synth::Arrangement& song, const std::vector<INSTRUMENT*>& rack);
    bool entering_ = false;  // song mode just began: the next bar takes its section whole
    bool tempo_at_next_bar_ = false;
    int32_t section_tempo_ = 0;  // the section tempo played last (0: the rack's own)
    void take_now(const synth::Arrangement& song, const std::vector<INSTRUMENT*>& rack);
    void play_tempo(int bpm, const std::vector<INSTRUMENT*>& rack);  // through the tempo owner
    // locate() and begin() on the song already taken: a copy held across a second take()
    // may be freed meanwhile (song_board.h).
    void locate_in(const synth::Arrangement& song, int64_t position,
                   const std::vector<INSTRUMENT*>& rack);
    void begin_in(const synth::Arrangement& song, int64_t position,
                  const std::vector<INSTRUMENT*>& rack);

    static constexpr int32_t kNoLocate = INT32_MIN;
    synth::SongBoard board_;
    std::atomic<int32_t> locate_to_{kNoLocate};
    // Audio thread only.
    int bar_ = 0;             // the bar of the song playing, from 0
    int last_bar_step_ = 0;   // the reference's bar step at the last pass
    int queued_for_ = -1;     // the bar whose section's patterns are queued
    bool song_mode_ = false;  // song mode at the last pass
    bool hold_bar_ = false;   // the next bar line the steps go through is bar_ itself
};

// The song of a rack that has none (a rack saved before songs were kept, a new rack):
// one section in pattern mode, each instrument on the pattern it plays (silent when its
// power is off), as many bars as
// take every pattern back to its first step on a bar line (one for 16-step patterns, three
// for a 12-step one against 16; at most kMaxSectionBars).
synth::Arrangement song_of_rack(const std::vector<INSTRUMENT*>& rack);

// The program's song player (one per generation) and the edits of its song, which
// publish to that player's board.
SongPlayer& song_player();
synth::SongEdits& song_edits();

}  // namespace SYNTH_NS
