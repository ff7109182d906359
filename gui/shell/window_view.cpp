/*
 * Converts between window and layout pixels by one integer ratio per axis, read from the shared
 * window_view that set_window_size updates.
 */
#include "gui/shell/window_view.h"

#include <algorithm>

#include "gui/shell/video.h"

WindowView window_view{WINDOW_WIDTH, WINDOW_HEIGHT};

namespace {

// v * to / from in 64 bits, so no window size can overflow the product.
int rescale(int v, int to, int from) {
    // Multiplying before dividing keeps the precision: in a 1600-wide window, x 801 becomes 801 *
    // 800 / 1600 = 400.
    return static_cast<int>(static_cast<long long>(v) * to / from);
}

}  // namespace

int WindowView::layout_x(int window_x) const { return rescale(window_x, WINDOW_WIDTH, width); }
int WindowView::layout_y(int window_y) const { return rescale(window_y, WINDOW_HEIGHT, height); }
int WindowView::window_x(int layout_x) const { return rescale(layout_x, width, WINDOW_WIDTH); }
int WindowView::window_y(int layout_y) const { return rescale(layout_y, height, WINDOW_HEIGHT); }

void set_window_size(int width, int height) {
    // The floor of 1 keeps layout_x and layout_y from dividing by zero.
    window_view.width = std::max(width, 1);
    window_view.height = std::max(height, 1);
}
