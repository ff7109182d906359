#include "gui/shell/frame_pacer.h"

#include <algorithm>

void FRAME_PACER::mark(int panel) { add(panel, false); }
void FRAME_PACER::mark_step(int panel) { add(panel, true); }

// A whole mark wins over a step-only one, whichever came first.
void FRAME_PACER::add(int panel, bool step_only) {
    auto it = std::find_if(marked_.begin(), marked_.end(),
                           [panel](const FRAME_MARK& m) { return m.panel == panel; });
    if (it == marked_.end()) {
        marked_.push_back({panel, step_only});
    } else {
        it->step_only = it->step_only && step_only;
    }
}

void FRAME_PACER::request_frame() { requested_ = true; }

int FRAME_PACER::wait_ms(std::uint32_t now_ms) const {
    if (marked_.empty() && !requested_) return -1;
    if (!shown_) return 0;
    // Unsigned difference: right across the wrap of the millisecond clock.
    const std::uint32_t since = now_ms - last_frame_;
    return since >= FRAME_MS ? 0 : static_cast<int>(FRAME_MS - since);
}

bool FRAME_PACER::due(std::uint32_t now_ms) const { return wait_ms(now_ms) == 0; }

std::vector<FRAME_MARK> FRAME_PACER::take(std::uint32_t now_ms) {
    std::vector<FRAME_MARK> out;
    out.swap(marked_);
    requested_ = false;
    shown_ = true;
    last_frame_ = now_ms;
    return out;
}
