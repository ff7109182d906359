// One shown frame of synthdesk: the panels that changed apply their queued events and
// are drawn again, each in its own band, and the whole rack goes to the window
// (rack_frame.h). Main thread only, with the window's GL context.
#pragma once

#include <vector>

// changed: indexes in `panels`, each at most once. With the off-screen rack only those
// panels are drawn; otherwise every panel is, after the changed ones applied their
// events. An empty list still shows the rack (after a resize or an exposure).
void draw_frame(const std::vector<int>& changed);
void draw_all_panels();  // the first frame: every panel drawn
