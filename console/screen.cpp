#include "console/screen.h"

// ESC [ H moves the cursor home, ESC [ 2 J erases the whole screen (ECMA-48; every
// terminal synthterm runs in understands them).
void clear_console(FILE* out) {
    std::fputs("\x1b[H\x1b[2J", out);  // not flushed: callers write their screen whole
}
