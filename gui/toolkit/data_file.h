// Opening synthdesk's run data (picture archive, pictures, layout scripts, font) the way
// the state readers open theirs: without ever waiting (a FIFO would block start-up for
// ever), only a regular file (a device such as /dev/zero never ends), and no bigger than
// a limit of its kind. A refusal says why in words a user can act on ("not a regular
// file", "it is far too big for a layout script"), and start-up ends with one line that
// names the file.
// Main thread, during start-up. GL-free (toolkit_core).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// The largest file of each kind that is read; far above any of ours.
constexpr size_t kMaxScriptBytes = 1u << 20;    // a layout script, the picture archive
constexpr size_t kMaxPictureBytes = 32u << 20;  // a picture file
constexpr size_t kMaxFontBytes = 64u << 20;     // the font

// The file opened for reading as a stream, or nullptr with the reason in `why`.
// `kind` names the file in the reason for a file too big ("a layout script").
FILE* open_data_file(const std::string& path, size_t limit, const char* kind, std::string* why);

// The whole file in `bytes`; false with the reason in `why`.
bool read_data_file(const std::string& path, size_t limit, const char* kind, std::string* bytes,
                    std::string* why);
