// Where synthdesk finds its run data (layout scripts, picture archive, pictures, font).
//
// Each file is looked up in the working directory first, so a copy there (an edited
// layout script, say) wins as it always has; otherwise in the installed data directory,
// found from the program's own location (BIN/../share/synthrack), so an installed
// program starts from any directory and a relocated install still finds its data.
// Only reading goes through here: state files stay in the working directory.
#pragma once

#include <string>

// `name` when it can be read from the working directory, else the installed copy when
// that can be read, else `name` (so the caller's error names the file it wanted).
std::string data_path(const std::string& name);

// The installed data directory of the running program; empty when unknown. A test may
// set another one.
const std::string& data_dir();
void set_data_dir(const std::string& dir);
