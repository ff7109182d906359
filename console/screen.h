// The console screen, shared by the state-file dialogues and synthterm's main loop.
#pragma once

#include <cstdio>

// Clears the screen (not the scrollback) and puts the cursor at the top left, with the
// terminal's own escape sequences (no shell is run). Thread: user interface.
void clear_console(FILE* out = stdout);
