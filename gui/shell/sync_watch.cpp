/*
 * Formats the tempo line at each call, compares it with a static copy of the last one, and on a
 * difference marks each OSC panel.
 */
#include "gui/shell/sync_watch.h"

#include <cstring>

#include "engine/sync_state.h"
#include "gui/panels/panel_list.h"
#include "gui/shell/input.h"

void watch_sync_line() {
    static char shown[96] = "";
    char line[sizeof shown];
    desk::sync_line(line, sizeof line);
    if (std::strcmp(line, shown) == 0) return;
    std::memcpy(shown, line, sizeof shown);
    for (size_t i = 0; i < panels.size(); ++i)
        if (std::strcmp(panels[i]->kind_name, "OSC") == 0) mark_panel_changed(static_cast<int>(i));
}
