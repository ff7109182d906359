// The window's size against the 800 x 625 layout. The layout is stretched over the
// whole window, so a pointer position in window pixels maps to layout pixels by the
// ratio of the two sizes on each axis. Set at start-up and after each resize; main
// thread only. GL-free.
#pragma once

struct WindowView {
    int width;  // window pixels; never below 1
    int height;

    int layout_x(int window_x) const;  // window pixel -> layout pixel (rounded down)
    int layout_y(int window_y) const;
    int window_x(int layout_x) const;  // layout pixel -> window pixel (rounded down)
    int window_y(int layout_y) const;
};

extern WindowView window_view;                // 800 x 625 until the first resize
void set_window_size(int width, int height);  // sizes below 1 are taken as 1
