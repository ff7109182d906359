// What pointer input does to the real window and process (input.h's InputActions):
// SDL's cursor, pointer warp, full-screen toggle and video mode, quit_program, and the
// layout dump of every panel. Start-up puts them in place once the window is open; the
// event handling itself stays free of video, so it runs without a display in tests and
// the fuzzer.
#pragma once

#include "gui/shell/input.h"

InputActions window_actions();
