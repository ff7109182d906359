// Loading and saving one instrument's state record by file name, for the window's name
// box. Failures come back as one line for the user; nothing is printed. A load applies
// nothing from a file that is not a whole record of the instrument's own kind, so a
// wrong click cannot scramble a panel.
// Thread: user interface (blocks on the file system for the time of one small file).
#pragma once

#include <string>

#include "engine/instrument.h"

// Empty on success, else the reason: "Cannot open NAME: ...", "NAME is not a TB303
// state record", "Cannot read NAME: ...".
std::string load_state_file(desk::INSTRUMENT& instrument, const std::string& path);

// Empty on success, else "Cannot write NAME: ...". Saves through the writer the console
// program uses (safe_save.h): a failed save leaves an existing file whole.
std::string save_state_file(desk::INSTRUMENT& instrument, const std::string& path);
