/*
 * Gathers panel marks and tells, from a clock value the caller passes in, how long they must still
 * wait. Taking the marks empties the list and restarts the interval.
 */
#include "gui/shell/frame_pacer.h"

#include <algorithm>

void FramePacer::mark(int panel) { add(panel, false); }
void FramePacer::mark_step(int panel) { add(panel, true); }

// A whole mark wins over a step-only one, whichever came first.
void FramePacer::add(int panel, bool step_only) {
    auto it = std::find_if(marked_.begin(), marked_.end(),
                           [panel](const FrameMark& m) { return m.panel == panel; });
    if (it == marked_.end()) {
        marked_.push_back({panel, step_only});
    } else {
        it->step_only = it->step_only && step_only;
    }
}

void FramePacer::request_frame() { requested_ = true; }

int FramePacer::wait_ms(std::uint32_t now_ms) const {
    if (marked_.empty() && !requested_) return -1;
    // The first frame has no predecessor to keep a distance from.
    if (!shown_) return 0;
    // Unsigned difference: right across the wrap of the millisecond clock.
    const std::uint32_t since = now_ms - last_frame_;
    // With the last frame at 1000, a call at 1010 gives 6 and one at 1016 or later gives 0.
    return since >= FRAME_MS ? 0 : static_cast<int>(FRAME_MS - since);
}

bool FramePacer::due(std::uint32_t now_ms) const { return wait_ms(now_ms) == 0; }

std::vector<FrameMark> FramePacer::take(std::uint32_t now_ms) {
    std::vector<FrameMark> out;
    out.swap(marked_);
    requested_ = false;
    shown_ = true;
    last_frame_ = now_ms;
    return out;
}
