#include "gui/shell/record_watch.h"

#include <vector>

#include "engine/transport/play_state.h"
#include "gui/panels/panel_list.h"
#include "rack/midi/recording.h"

namespace {

constexpr int kPlaying = 1 << 20;  // beyond any entry step

// What the panel shows of recording: -1 while not armed, kPlaying while the steps run,
// else the step entry point.
int shown_state(const INSTRUMENT_GUI& panel) {
    if (!desk::record_armed(panel)) return -1;
    return desk::playing() ? kPlaying : desk::entry_step(panel);
}

}  // namespace

void watch_recording(FramePacer& pacer) {
    static std::vector<int> shown;
    const bool wrote = desk::apply_captured(panel_instruments());
    shown.resize(panels.size(), -1);
    for (size_t n = 0; n < panels.size(); ++n) {
        const int now = shown_state(*panels[n]);
        if (!wrote && now == shown[n]) continue;
        shown[n] = now;
        panels[n]->show_values();
        pacer.mark(static_cast<int>(n));
    }
}
