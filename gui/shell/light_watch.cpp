#include "gui/shell/light_watch.h"

void LIGHT_WATCH::drawn(int index, const INSTRUMENT_GUI& p) {
    const auto i = static_cast<size_t>(index);
    if (seen_.size() <= i) seen_.resize(i + 1);
    seen_[i] = SEEN{p.Step, p.Pattern};
}

std::vector<int> LIGHT_WATCH::stale(const std::vector<INSTRUMENT_GUI*>& panels) const {
    std::vector<int> out;
    for (size_t i = 0; i < panels.size(); ++i) {
        const INSTRUMENT_GUI& p = *panels[i];
        if (p.Power != 1) continue;
        const SEEN s = i < seen_.size() ? seen_[i] : SEEN{};
        if (p.Step != s.step || p.Pattern != s.pattern) out.push_back(static_cast<int>(i));
    }
    return out;
}

bool LIGHT_WATCH::any_powered(const std::vector<INSTRUMENT_GUI*>& panels) {
    for (const INSTRUMENT_GUI* p : panels)
        if (p->Power == 1) return true;
    return false;
}
