// The user's own state directory, where the recovery racks live: $XDG_STATE_HOME/synthrack
// (when that is an absolute path), else ~/.local/state/synthrack, else, with no usable
// home, $XDG_RUNTIME_DIR/synthrack. There is no shared fallback such as /tmp: a directory
// anyone can create first is one another user can fill with links and racks of their own.
//
// The directory is used only when it belongs to the user and nobody else may write in it
// (no write bit for group or others); it is opened without following a link, and every
// file in it is then reached through that descriptor (openat, renameat), so nothing
// swapped in along the path afterwards is followed.
//
// Thread: user interface (touches the file system).
#pragma once

#include <string>

namespace state_dir {

// The directory's path, or "" with the reason (one line) in `why`.
std::string locate(std::string* why);

// Makes the directory (and its missing parents, private to the user) and opens it.
// Returns the descriptor, or -1 with one line for the user in `why`; nothing is created
// inside a directory that is refused.
int open_private(const std::string& path, std::string* why);

}  // namespace state_dir
