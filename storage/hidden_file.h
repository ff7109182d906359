// A file that nobody sees until it is whole. It is made in its directory without a name
// (O_TMPFILE), so a process killed while writing it leaves nothing behind; on a file
// system that cannot do that it falls back to a hidden name ".BASE.XXXXXX", which the
// caller removes on failure. Publishing gives it a hidden name first (linkat) and then
// renames that over the target, so the target is always either the old file or the whole
// new one.
//
// Names are taken relative to a directory descriptor and no link is followed: a symbolic
// link planted at the target is replaced, never written through.
//
// Thread: any but the audio thread (it blocks on the file system).
#pragma once

#include <string>

namespace hidden_file {

struct Hidden {
    int fd = -1;
    std::string name;  // its hidden name in the directory, or "" while it has none
};

// A directory descriptor for `path` (never following a link at its last component when
// `no_follow`), or -1 with errno set.
int open_dir(const std::string& path, bool no_follow = false);

// Opens a new file for writing in the directory `dir`, for the target `base`. False,
// with errno set, when none can be made.
bool open(int dir, const std::string& base, Hidden* file);

// Gives the written file the name `base` in `dir`, replacing what was there. The caller
// closes the descriptor afterwards. False with errno set; the hidden name, if any, is
// then still there for discard().
bool publish(int dir, Hidden* file, const std::string& base);

// Closes the descriptor (if open) and removes the hidden name, if any.
void discard(int dir, Hidden* file);

// True for a name open() may have given: ".BASE.XXXXXX".
bool is_hidden_name_of(const std::string& name, const std::string& base);

}  // namespace hidden_file
