// One shown frame of synthdesk: the panels that changed apply their queued events and
// are drawn again, each clipped to its band or, when only its step moved, to its step
// lights (draw_area.h), and what changed goes to the window (rack_frame.h).
// Main thread only, with the window's GL context.
#pragma once

#include <vector>

#include "gui/shell/frame_pacer.h"

void init_desk_frame();  // after init_video: the off-screen rack and the panels' canvas
// With the off-screen rack only the marked panels are drawn; otherwise every panel is,
// whole, after the marked ones applied their events. No marks still shows the rack
// (after a resize or an exposure).
void draw_frame(const std::vector<FrameMark>& marks);
void draw_all_panels();  // the first frame: every panel drawn whole
