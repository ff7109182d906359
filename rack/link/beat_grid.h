// What the rack's steps need of a Link timeline beyond the shared step grid
// (rack/midi/step_grid.h): a beat the grid can take, and the one case where a step clock
// must not be put back on the grid's step. Plain arithmetic, safe on the rendering thread.
#pragma once

#include <cstdint>

namespace link_sync {

// The rack's beat grid: a bar of four beats (a pattern of 16 steps) is the phase peers share.
constexpr double kQuantum = 4.0;

// A session's beats may be negative (before a start); the step grid counts from 0. Whole
// bars are added, which keeps the phase every peer shares and every step of a pattern
// whose length divides a bar's 16 steps or is a multiple of them.
double from_zero(double beat);

// True when a step clock (on `step` of a pattern of `size`) ended the grid's step
// `position` a little early: it is on the next step, and the grid's boundary is less than
// half a step away. Put back, it would strike that next step a second time; it waits.
bool ended_early(int32_t step, int32_t size, int64_t position, int32_t to_boundary,
                 double step_frames);

}  // namespace link_sync
