#include "rack/output_watch.h"

const char* OutputWatch::line(const fsound::OutputStatus& status, int64_t now_ns) {
    if (status.state == fsound::OutputState::Lost) return kLost;
    if (status.state == fsound::OutputState::Gone) return kGone;
    // The count starts again at each FSOUND_Init: only a rise is a return.
    if (status.reopens > reopens_seen_) back_until_ns_ = now_ns + kBackShownNs;
    reopens_seen_ = status.reopens;
    return now_ns < back_until_ns_ ? kBack : "";
}
