// Started without a terminal (from the desktop's menu entry, or with standard input
// redirected), synthdesk has nobody to answer its audio menus: it takes the output last
// chosen in them (or with --output) if that opens, else the first output that opens, in
// the order a desktop most likely offers them (the sound server, ALSA's default device, a
// JACK server, OSS), and plays in silence when none does. With a terminal the menus ask
// as before.
// Main thread, at start-up, before the sound library is opened.
#pragma once

#include <string>

#include "rack/options.h"

// True when the menus cannot be answered: no output on the command line and standard
// input is not a terminal (a page such as --help-midi needs no output).
bool menus_unanswerable(const options::Options& chosen);

// The --output name of the first output that opens ("pulse", ...; "nosound" if none).
// Each one tried is opened and closed again.
std::string first_working_output();

// Without a terminal: the output a person last chose (last_output.h) when it opens, else
// the first one that does. `last` is set when it is the one last chosen.
std::string output_without_terminal(bool* last);
