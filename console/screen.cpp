#include "console/screen.h"

// ESC [ H moves the cursor home, ESC [ 2 J erases the screen, ESC [ 3 J erases the saved
// lines, as `clear` does: terminals such as tmux and xterm push an erased screen into
// their scrollback, which would otherwise grow by a screen every pass.
void clear_console(FILE* out) {
    std::fputs("\x1b[H\x1b[2J\x1b[3J", out);  // not flushed: callers write their screen whole
}
