// Whether synthdesk can hope to open its window, asked before the audio menus so that a
// user without a display hears so at once instead of after answering both menus.
#pragma once

#include <string>

// Empty when the window can be tried; otherwise one line saying what is missing and
// what to try. A video driver chosen in SDL_VIDEODRIVER is trusted: the window set-up
// then reports its own failure.
std::string display_problem();
