// A line under synthterm's status that confirms what a key did (a save, a copy, an undo
// with nothing to undo, a refused paste, a file written) and stays a few seconds, so a
// key that changed nothing visible still says something. Generation-free.
// Thread: user interface.
#pragma once

#include <string>

namespace console {

void show_message(const std::string& text);  // replaces the line shown
std::string message_for_pass();              // once per pass: the line, "" once it is old

// A file name as the user should look for it: a relative name with the working
// directory before it (files are saved there, wherever the program was started).
std::string full_path(const std::string& name);

}  // namespace console
