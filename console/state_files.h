// Generation-free pieces of the state-file dialogues: the listing of the current
// directory's state files, the reading of a file name, and safe opening and replacing
// of files. Thread: user interface (they block on input and the file system).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

constexpr size_t kMaxStateName = 79;  // characters of a typed file name

// Prints the names of the regular files of the current directory that match "*.sta"
// (hidden files excluded, as a shell glob does), sorted by name, one per line. Control
// bytes are shown as '?', so a name cannot drive the terminal.
void list_state_files(FILE* out);

// The names of those files as they are (control bytes included), sorted. Read with
// opendir, never through a shell.
std::vector<std::string> state_file_names();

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

// Opens `path` for reading only if it is a regular file: a FIFO or a device could block
// the interface for ever. Null, with the reason in `error`, otherwise.
FILE* open_regular_file(const std::string& path, std::string* error);

// `text` with every control byte replaced by '?'.
std::string printable(const std::string& text);
