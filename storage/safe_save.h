// Saving a file without destroying what should not be destroyed. Shared by every place
// that writes a state record (synthterm's dialogue, synthrender --save, synthdesk's name
// box).
//
// The record is first written to memory; only a complete record reaches the disk. Then:
// - a name that does not exist yet is created (through a temporary file and a rename);
// - a symbolic link is followed and the file it points to is saved;
// - an existing regular file the user may not write is refused, as the shell refuses
//   `echo > file`;
// - anything that is not a regular file (directory, pipe, device, socket) is refused,
//   never replaced and never opened (opening a pipe would wait for a reader);
// - an existing file is normally replaced by a temporary file renamed over it, so a
//   failed save leaves the old file whole; it keeps its mode and owner; the temporary
//   file has no name while it is written (hidden_file.h), so a kill leaves none behind;
// - it is written in place instead when replacing it would change what it is: a hard
//   link (the other names would keep the old record), a file whose owner could not be
//   restored, or a file in a directory the user may not write.
//
// Thread: user interface (blocks on the file system). Never call from the audio thread.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

namespace safe_save {

enum class Kind { Missing, Regular, Directory, Fifo, Device, Socket, Other };

// What the file system says about the save's target, after following links.
struct Target {
    Kind kind = Kind::Missing;
    bool dangling_link = false;    // the name is a link to a file that does not exist
    bool dir_exists = true;        // the directory the file lives (or would live) in
    bool dir_writable = true;      // a file can be created and renamed in that directory
    bool file_writable = true;     // the existing file may be opened for writing
    bool owner_restorable = true;  // a new file can be given the existing file's owner
    long links = 1;                // hard links of the existing file
};

enum class Plan {
    Replace,  // write a temporary file beside the target and rename it over
    InPlace,  // rewrite the existing file through its own inode
    Refuse,   // touch nothing
};

struct Decision {
    Plan plan;
    const char* why;  // for Refuse: the reason, in words a user can act on
};

// The rule above as a pure function, so every case is tested without root.
Decision decide(const Target& target);

// Describes `path` from stat, lstat and access; links in it are followed.
Target inspect(const std::string& path);

// Saves what `write` puts into the stream under `path`. Returns true on success; on
// failure nothing on disk changed (except an in-place write that failed part-way, which
// is reported) and `error` holds a short reason for the user.
bool save(const std::string& path, const std::function<void(FILE*)>& write, std::string* error);

// Opens `path` with `flags` (O_RDONLY, O_WRONLY, O_CREAT ...) only if it is a regular
// file, without ever waiting: a pipe or a device could block the interface for ever.
// Returns the descriptor, or -1 with the reason in `error`.
int open_regular(const std::string& path, int flags, std::string* error);

// Saves `size` bytes as `name` in the directory `dir` (a descriptor), private to the user
// (mode 0600), never following a link: whatever the name was (a link, another file) is
// replaced whole or left as it was. For files of the user's own state directory, which
// no one else may plant anything in. False with the reason in `error`.
bool save_in(int dir, const std::string& name, const void* data, size_t size, std::string* error);

}  // namespace safe_save
