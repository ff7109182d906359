#include "rack/link/beat_grid.h"

#include <algorithm>
#include <cmath>

namespace link_sync {

// Beat -5 gains ceil(5 / 4) = 2 bars and becomes 3.
double from_zero(double beat) {
    return beat >= 0.0 ? beat : beat + std::ceil(-beat / kQuantum) * kQuantum;
}

bool ended_early(int32_t step, int32_t size, int64_t position, int32_t to_boundary,
                 double step_frames) {
    size = std::max(1, size);
    const int64_t next = ((position + 1) % size + size) % size;
    return size > 1 && step == next && to_boundary <= step_frames / 2.0;
}

}  // namespace link_sync
