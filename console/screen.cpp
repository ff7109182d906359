#include "console/screen.h"

// ESC [ H moves the cursor home, ESC [ 2 J erases the screen. The saved lines (ESC [ 3 J)
// are the user's: synthterm draws on the terminal's alternate screen, whose erased
// screens go to no scrollback.
void clear_console(FILE* out) {
    std::fputs("\x1b[H\x1b[2J", out);  // not flushed: callers write their screen whole
}
