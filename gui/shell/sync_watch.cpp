#include "gui/shell/sync_watch.h"

#include <cstring>

#include "engine/transport/sync_state.h"
#include "gui/panels/panel_kinds.h"
#include "gui/panels/panel_list.h"
#include "rack/sync_texts.h"
#include "sound/fsound.h"

void watch_sync_line(FramePacer& pacer) {
    static char shown[96] = "";
    static bool shown_gone = false;  // the line says the JACK server is gone
    char line[sizeof shown];
    desk::sync_line(line, sizeof line);
    const bool gone = fsound::output_status().state == fsound::OutputState::Gone;
    if (std::strcmp(line, shown) == 0 && gone == shown_gone) return;
    std::memcpy(shown, line, sizeof shown);
    shown_gone = gone;
    for (size_t i = 0; i < panels.size(); ++i)
        if (const PanelKind* kind = panel_kind_of(*panels[i]);
            kind != nullptr && kind->shows_play_state)
            pacer.mark(static_cast<int>(i));
}
