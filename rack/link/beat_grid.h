// The rack's steps on an outside beat timeline (a Link session's): where the sixteenths
// stand at the first frame of a block, and how each instrument's step clock is put back
// on them. Plain arithmetic, safe on the rendering thread.
#pragma once

#include <cstdint>

namespace link_sync {

// The grid at a block's first frame.
struct GridPoint {
    int32_t position;  // the sixteenth playing (floor of beat x 4, counted from beat 0)
    int32_t boundary;  // frames from the block's first frame to the next sixteenth's first, >= 1
};

// `beat`: the timeline's beat at the block's first frame; `step_frames`: frames per sixteenth.
GridPoint grid_point(double beat, double step_frames);

// What one step clock does against the grid.
struct Trim {
    enum Kind : uint8_t {
        Phase,  // same step: only Step_Sample changes, so the boundary falls on the grid's
        Wait,   // the clock ended its step a little early: it waits at the start of its step
        Begin,  // late, or far off: the grid's step begins at the next frame
    };
    Kind kind;
    int32_t step_sample;  // the new Step_Sample for Phase and Wait
};

// `step`, `size`, `note_dur`: the clock's Step, Pattern_Size and NoteDur (a step lasts
// floor(note_dur) + 1 frames from Step_Sample 0).
Trim trim_to_grid(int32_t step, int32_t size, float note_dur, GridPoint grid);

}  // namespace link_sync
