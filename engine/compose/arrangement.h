// The arrangement: a song as an ordered list of sections, each a number of bars in which
// every instrument of the rack plays one pattern of its bank (or is silent), optionally at
// a tempo of its own. Positions are counted in sixteenths (steps) from bar 1 of the song;
// a bar is kStepsPerBar of them (tempo.h).
//
// In song mode the rack follows the arrangement (song_player.h): the bar that enters a
// section takes that section's patterns from their first step, its silences and its
// tempo. In pattern mode the rack plays what the keys and controls choose and the song
// position only counts bars. A loop, while on, plays one section or a range of sections
// again and again; without one the whole song starts again after its last bar.
//
// Generation-free plain values, no I/O: the interface thread edits a copy and publishes
// it for the audio thread (song_board.h); undo keeps whole copies (ArrangementHistory).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/voices/rack_order.h"

namespace synth {

constexpr int kSilent = -1;           // an instrument's pattern in a section: it does not play
constexpr int kMaxSections = 256;     // sections in one song
constexpr int kMaxSectionBars = 256;  // bars in one section
constexpr int kNoTempo = 0;           // a section without a tempo of its own keeps the one playing

struct Section {
    int bars = 1;  // 1 .. kMaxSectionBars
    // By instrument id (rack_order.h): the bank slot it plays, or kSilent.
    std::array<int, kRackSize> patterns{};
    int tempo = kNoTempo;  // beats per minute (kTempoLow .. kTempoHigh), or kNoTempo

    bool operator==(const Section& o) const {
        return bars == o.bars && patterns == o.patterns && tempo == o.tempo;
    }
};

enum class SongMode : int32_t { Pattern = 0, Song = 1 };

// Where a position falls: the section, the bar in it and the step in that bar, all from 0.
struct SongPlace {
    int section = 0;
    int bar = 0;
    int step = 0;
    bool operator==(const SongPlace& o) const {
        return section == o.section && bar == o.bar && step == o.step;
    }
};

class Arrangement {
  public:
    Arrangement();  // one section of one bar, every instrument on pattern 0

    const std::vector<Section>& sections() const { return sections_; }
    const Section& section(int s) const { return sections_[static_cast<std::size_t>(clamped(s))]; }
    int size() const { return static_cast<int>(sections_.size()); }

    SongMode mode = SongMode::Pattern;
    // The loop: sections loop_first .. loop_last (one section when equal), while looping.
    bool looping = false;
    int loop_first = 0;
    int loop_last = 0;
    int play_from = 0;  // the section where play starts

    // Lengths and positions.
    int total_bars() const;
    int first_bar(int section) const;             // bar of the song where the section begins
    int64_t length() const;                       // sixteenths of the whole song
    SongPlace place(int64_t sixteenth) const;     // a position past the end counts on from bar 1
    int64_t sixteenth(const SongPlace& p) const;  // and back (the place held inside the song)
    int section_at_bar(int bar) const;            // the section bar `bar` (from 0) belongs to
    // The bar that follows `bar` as the song plays: the next one, or, past the loop's last
    // bar (while looping) or the song's, the loop's (or the song's) first bar.
    int next_bar(int bar) const;

    // Editing; every operation keeps the song valid (at least one section, every value in
    // its range) and returns false, changing nothing, when it cannot be done.
    bool insert(int at, const Section& s);  // before section `at` (size(): at the end)
    bool remove(int at);                    // the last section stays
    bool duplicate(int at);                 // a copy right after it
    bool move(int from, int to);            // the section takes place `to`
    bool set_bars(int at, int bars);
    bool set_pattern(int at, int instrument_id, int pattern);  // kSilent silences it
    bool set_tempo(int at, int bpm);                           // kNoTempo clears it
    bool set_loop(bool on, int first, int last);
    bool set_play_from(int at);

    bool operator==(const Arrangement& o) const;

  private:
    int clamped(int s) const;
    void keep_marks();  // loop and play-from inside the song after an edit
    std::vector<Section> sections_;
};

// Undo and redo of arrangement edits as whole copies (a song is small): record the song as
// it was before an edit; undo gives it back and keeps the one it replaced for redo.
class ArrangementHistory {
  public:
    static constexpr int kDepth = 64;
    void record(const Arrangement& before);
    bool undo(Arrangement& now);
    bool redo(Arrangement& now);
    void clear();

  private:
    std::deque<Arrangement> undo_, redo_;
};

}  // namespace synth
