// The song page of synthterm and the song strip of synthdesk: one list of sections, a
// cursor on a section and a column (its length, its tempo, an instrument's pattern), and
// the characters that edit it. While the page is open it takes every character of its
// own set; the front end keeps play, quit, the function keys and the master level.
// Both programs show the same lines and read the same characters, so the two teach the
// same keys; the key references list them from here.
#pragma once

#include <string>
#include <vector>

#include "engine/compose/arrangement.h"
#include "engine/instrument.h"
#include "rack/pattern_keys.h"

namespace SYNTH_NS {

constexpr int kPageKey = '\\';  // opens and closes the page, in both programs

struct SongCursor {
    int section = 0;
    int column = 0;  // 0 bars, 1 tempo, 2 + n the n-th instrument of the rack's list
};

class SongPage {
  public:
    bool open() const { return open_; }
    void toggle() { open_ = !open_; }
    void close() { open_ = false; }
    void reset() { *this = SongPage{}; }  // closed, the cursor on the first cell
    const SongCursor& cursor() const { return cursor_; }

    // A character while the page is open: true if it is one of the page's (done).
    // `list` is the rack in display order. `said` gets a word for what may not show.
    bool key(const std::vector<INSTRUMENT*>& list, int ch, std::string* said);
    // The page as lines of at most 79 characters: the position, a header, the sections
    // (at most `most_sections`, around the cursor), two lines of keys.
    std::vector<std::string> lines(const std::vector<INSTRUMENT*>& list,
                                   int most_sections = synth::kMaxSections) const;

    // For the page's keys: the cursor moved (kept inside the song by key()), the value
    // under it changed by `by` (0: silent, or the tempo playing).
    void move(int sections, int columns) {
        cursor_.section += sections;
        cursor_.column += columns;
    }
    void change(const std::vector<INSTRUMENT*>& list, int by);

  private:
    void keep_inside(const std::vector<INSTRUMENT*>& list);
    bool open_ = false;
    SongCursor cursor_;
};

SongPage& song_page();  // the program's one page

// "SONG section 2/3 bar 1/4 beat 3  song mode  loop 2-3", for the main screen too.
std::string song_position_line();
// Its end: "song mode   loop 2-3".
std::string song_settings_text();

// The page's characters with what they do, in the order of the key references.
const std::vector<PatternKeyHelp>& song_page_key_help();

}  // namespace SYNTH_NS
