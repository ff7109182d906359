// The output synthdesk last played through by a person's choice (the audio menus or
// --output), kept as one line ("pulse") in the user's state directory (state_dir.h), so
// that a start without a terminal, from the desktop's menu entry, plays through it again
// while it opens, instead of the first output that does.
// Main thread, at start-up.
#pragma once

#include <string>

// The --output name the kept text gives ("pulse\n" gives "pulse"): one of the window
// program's output names, else "". The text is outside input, read as it is.
std::string output_name_in(const std::string& text);

// The output kept, or "" when none is kept or it cannot be read.
std::string last_output();

// Keeps the output now in force as the last one used (not NoSound); a directory that
// cannot be used keeps nothing (the next start without a terminal takes the first output
// that opens).
void keep_output_in_force();
