/*
 * Holds the panels and copies them, in order, as engine instrument pointers.
 */
#include "gui/panels/panel_list.h"

std::vector<INSTRUMENT_GUI*> panels;

std::vector<desk::INSTRUMENT*> panel_instruments() {
    std::vector<desk::INSTRUMENT*> list;
    for (INSTRUMENT_GUI* p : panels) list.push_back(p);
    return list;
}
