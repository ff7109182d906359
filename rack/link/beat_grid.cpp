#include "rack/link/beat_grid.h"

#include <algorithm>
#include <cmath>

namespace link_sync {

namespace {

constexpr double kStepsPerBeat = 4.0;

int32_t wrap(int64_t value, int32_t size) {
    return static_cast<int32_t>(((value % size) + size) % size);
}

}  // namespace

GridPoint grid_point(double beat, double step_frames) {
    const double sixteenths = beat * kStepsPerBeat;
    const double position = std::floor(sixteenths);
    const double left = (position + 1.0 - sixteenths) * step_frames;
    const auto boundary = static_cast<int32_t>(std::max(1.0, std::round(left)));
    return {static_cast<int32_t>(position), boundary};
}

Trim trim_to_grid(int32_t step, int32_t size, float note_dur, GridPoint grid) {
    size = std::max(1, size);
    const auto length = static_cast<int32_t>(std::floor(std::max(0.0f, note_dur))) + 1;
    // The Step_Sample that makes the step's last frame the one before the grid's boundary.
    const int32_t on_grid = std::clamp(length - grid.boundary, 0, length - 1);
    const int32_t target = wrap(grid.position, size);
    const int32_t ahead = wrap(static_cast<int64_t>(step) - target, size);  // steps the clock leads by
    if (ahead == 0) return {Trim::Phase, on_grid};
    // Ended early, the grid's boundary less than half a step away: waiting, rather than
    // striking the step a second time.
    if (ahead == 1 && grid.boundary <= length / 2) return {Trim::Wait, 0};
    return {Trim::Begin, 0};
}

}  // namespace link_sync
