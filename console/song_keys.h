// synthterm's song page and bank keys (rack/song_page.h, rack/bank_keys.h): "#" opens
// and closes the page; while it is open every key of the page's set edits the song, and
// of the others only play, quit, the selection, the function keys, the master level, Link
// and the bank keys act (the instruments' keys, hidden with the statuses, do nothing).
// The bank keys act on the selected instrument, page open or not. Thread: user interface.
#pragma once

#include <cstdio>

#include "console/key_help.h"
#include "console/key_map.h"
#include "console/keys.h"

namespace console {

// True if the key was the page's or a bank key (done), or swallowed by the open page.
bool song_key(Rack& rack, term::INSTRUMENT& selected, const Key& key);

bool song_page_open();
// The page in place of the statuses: the position, as many sections around the cursor as
// a terminal of `rows` rows holds, the bank.
void print_song_page(const Rack& rack, term::INSTRUMENT& selected, int rows, FILE* out);
// Under the tempo line of the rack's screen: the position and the selected bank.
void print_song_lines(term::INSTRUMENT& selected, FILE* out);

KeyHelps bank_key_help();
KeyHelps song_page_key_help();

}  // namespace console
