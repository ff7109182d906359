#include "gui/shell/level_watch.h"

#include <cstring>

#include "gui/panels/panel_kinds.h"
#include "gui/panels/panel_list.h"
#include "rack/mix_level.h"
#include "sound/pacer.h"

void watch_master_level(FramePacer& pacer) {
    static char shown[48] = "";
    char line[sizeof shown];
    mix_level::line(line, sizeof line, fsound::monotonic_ns());
    if (std::strcmp(line, shown) == 0) return;
    std::memcpy(shown, line, sizeof shown);
    for (size_t i = 0; i < panels.size(); ++i)
        if (const PanelKind* kind = panel_kind_of(*panels[i]);
            kind != nullptr && kind->shows_master_level)
            pacer.mark(static_cast<int>(i));
}
