// What a file is, judged by its content, so that no save replaces a file that is not one
// of ours. Ours are the state records of both programs (recognised by their exact size
// and the kind name at its place in the record) and rack files (their magic
// "SYNTHRCK"). Anything else is named as well as a few bytes allow ("a PNG picture",
// "a text file of 2041 bytes"), so the user is told what was left alone.
// Generation-free. Thread: user interface (reads at most a record from the disk).
#pragma once

#include <string>

namespace file_identity {

struct Identity {
    bool exists = false;   // false: nothing there (or a dangling link), a save creates it
    bool ours = false;     // a state record or a rack file
    std::string what;      // "a TB303 state record (synthdesk)", "a PNG picture", ...
    bool guarded = false;  // a regular file, not empty and not ours: no save replaces it
};

Identity identify(const std::string& path);

// "" when a save may go ahead on `path` (nothing there, an empty file, or a record of
// ours); otherwise the end of the message for the user, after the name as the caller
// shows it: "is a PNG picture, not a state or rack record: left as it is". Directories,
// pipes and devices are left to the safe writer's own refusals.
std::string refusal(const std::string& path);
std::string refusal(const Identity& id);  // the same for a file already identified

}  // namespace file_identity
