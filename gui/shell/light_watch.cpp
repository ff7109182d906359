/*
 * Keeps a snapshot of each panel's lights from its last drawing and turns later differences into
 * redraw marks.
 */
#include "gui/shell/light_watch.h"

void LightWatch::drawn(int index, const INSTRUMENT_GUI& p) {
    const auto i = static_cast<size_t>(index);
    if (seen_.size() <= i) seen_.resize(i + 1);
    seen_[i] = Seen{p.Step, p.Pattern};
}

// Leaves seen_ untouched, so a panel is marked again on each call until drawn() records its new
// values.
void LightWatch::mark_stale(const std::vector<INSTRUMENT_GUI*>& panels, FramePacer& pacer) const {
    for (size_t i = 0; i < panels.size(); ++i) {
        const INSTRUMENT_GUI& p = *panels[i];
        // A panel not yet drawn compares as -1, so even pattern 0 marks it whole.
        const Seen s = i < seen_.size() ? seen_[i] : Seen{};
        if (p.Pattern != s.pattern) {
            pacer.mark(static_cast<int>(i));
        } else if (p.Power == 1 && p.Step != s.step) {
            pacer.mark_step(static_cast<int>(i));
        }
    }
}

bool LightWatch::any_powered(const std::vector<INSTRUMENT_GUI*>& panels) {
    for (const INSTRUMENT_GUI* p : panels)
        if (p->Power == 1) return true;
    return false;
}
