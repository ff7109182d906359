// The state files (and rack files) of the working directory, as both front ends list them
// (synthterm's dialogue, synthdesk's name box), and file names made safe to show. Generation-free.
// Thread: user interface (reads the directory).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

constexpr size_t kMaxStateName = 79;  // characters of a file name typed in either program

// The names of the regular files of the current directory that match "*.sta" (hidden
// files excluded, as a shell glob does), as they are (control bytes included), sorted.
// Read with opendir, never through a shell.
std::vector<std::string> state_file_names();

// Prints those names one per line, control bytes shown as '?' so a name cannot drive
// the terminal; then the state records saved without an extension.
void list_state_files(FILE* out);

// The same for the regular files whose names match `pattern` ("*.rack": rack files).
std::vector<std::string> file_names_matching(const char* pattern);
void list_files_matching(FILE* out, const char* pattern);

// Names are used as typed, so a record may have been saved without an extension
// ("kick"): the records of files with no "." in their names whose content is `what`
// says ("state record", "rack file"), sorted.
std::vector<std::string> records_without_extension(const char* what);
// list_files_matching, then those records, "(no extension)" after each.
void list_records(FILE* out, const char* pattern, const char* what);

// `text` with every control byte replaced by '?'.
std::string printable(const std::string& text);
