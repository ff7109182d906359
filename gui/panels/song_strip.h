// The song strip of synthdesk: the song page (rack/song_page.h) drawn on a plate over the
// lowest panel's band while it is open, so the rack's layout stays as it is when it is
// closed. "#" opens and closes it wherever the pointer is, Escape closes it; while it is
// open the page's characters edit the song (play, the function keys, the master level,
// Link and the bank keys keep their meaning). It shows the position, the sections around the
// cursor, the bank of the panel under the pointer and the page's keys. Its columns are the panels
// from the top. Opening it and each edit print the sections on the console
// ("Song: ..." lines).
//
// Drawing: the frame calls draw_song_strip() after each panel's refresh; the main loop asks
// song_strip_changed() once a turn and draws the host again. Main thread only.
#pragma once

#include <string>

class INSTRUMENT_GUI;

bool song_strip_open();
// A typed character (or Escape, 27): true if the strip took it. `bank_of` is the panel
// whose bank the strip shows (the one under the pointer), or null. `said` gets a word
// for what may not show.
bool song_strip_key(int ch, INSTRUMENT_GUI* bank_of, std::string* said);
// The panel the strip covers: the lowest band's.
INSTRUMENT_GUI* song_strip_host();
void draw_song_strip(const INSTRUMENT_GUI& panel);
// True once when what the strip shows differs from its last drawing (the position moves
// by beats, an edit, a pattern queued), or it opened or closed.
bool song_strip_changed();
