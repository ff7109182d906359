// Generation-free pieces of synthterm's state-file dialogue: the reading of a file name
// (the listing and the loader are shared with the window: engine/state_list.h,
// engine/state_load.h). Thread: user interface (they block on input).
#pragma once

#include <cstdio>
#include <string>

#include "storage/state_list.h"  // kMaxStateName

enum class NameRead {
    Name,    // a word was read, as typed
    Cut,     // a word was read, but not all that was typed: it was longer than
             // kMaxStateName characters, or more words followed it
    Empty,   // the line held no word: the user backs out
    Escape,  // Escape was typed: the user backs out (on a terminal it ends the line)
    End,     // Ctrl-D, or the end of input, before the line ended: the user backs out
};

// Reads one word (up to the first white space) of at most kMaxStateName characters; the
// rest of a longer word, and the rest of the line after the word, are read and dropped so
// that no part of the typed line reaches the key loop.
NameRead read_file_name(FILE* in, std::string* name);

// Reads and drops input up to the end of the line (or of the input, or an Escape or a
// Ctrl-D, which end a typed line too). Returns the byte that ended it ('\n', 27, 4 or EOF).
int skip_line(FILE* in);
