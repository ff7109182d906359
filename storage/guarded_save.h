// The one way a state record or a rack file is saved: the file about to be replaced is
// identified first (file_identity.h), a file that is not one of ours is refused and left
// exactly as it is, and anything else goes through the safe writer (safe_save.h). Every
// front end saves through here: synthterm's dialogues, synthdesk's name box, synthrender
// --save, rack saves and the recovery rack's writer, so none can replace a picture or a
// text with a record, whatever it asked the user before.
// Generation-free. Thread: user interface or a writer thread (never the audio thread).
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace safe_save {

struct Guarded {
    enum Outcome {
        Saved,
        NotOurs,  // the file there is not a record of ours: nothing was written
        Failed,   // the safe writer refused or failed: nothing changed
    } outcome;
    // NotOurs: the end of a line after the file's name, "is a PNG picture, not a state or
    // rack record: left as it is"; Failed: the writer's reason. Empty when saved.
    std::string why;

    bool saved() const { return outcome == Saved; }
};

Guarded save_guarded(const std::string& path, const std::function<void(FILE*)>& write);

}  // namespace safe_save
