// The program's panels: the instrument list of synthdesk. Start-up fills it once (each
// panel inserted at the front); pointer input and the main loop address panels by their
// index in it.
#pragma once

#include <vector>

#include "gui/panels/instrument_gui.h"

extern std::vector<INSTRUMENT_GUI*> panels;

// The same list as the engine's instruments, for the stream set-up and closing.
std::vector<desk::INSTRUMENT*> panel_instruments();
