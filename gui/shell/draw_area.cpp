/*
 * Works out rectangles that bound what pictures and texts can cover. They lean to the large side,
 * because a canvas that skips by them would lose pixels if one were too small. Step lights are
 * found by widget name and their rectangles merged with joined.
 */
#include "gui/shell/draw_area.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float SMALL_EM = 8.0f;   // size 6 at 96 dpi
constexpr float LARGE_EM = 16.0f;  // size 12 at 96 dpi
constexpr int STEP_LIGHTS = 16;

// The union of the areas of the widgets named format with n in [first, last]; false when
// none exists.
bool gather(const INSTRUMENT_GUI& p, const char* format, int first, int last, Area* out) {
    bool found = false;
    for (int n = first; n <= last; ++n) {
        char name[NAME_SIZE];
        std::snprintf(name, sizeof name, format, n, p.id.get());
        const SPRITE* w = find_exact(name, p.widgets);
        if (w == nullptr) continue;
        *out = found ? joined(*out, sprite_area(*w)) : sprite_area(*w);
        found = true;
    }
    return found;
}

}  // namespace

Area sprite_area(const SPRITE& w) {
    // Half the diagonal is the farthest a corner reaches when turned: width 3 and height 4 give 5,
    // plus 1 as margin.
    const float r = std::sqrt(w.width * w.width + w.height * w.height) + 1.0f;
    return {w.x - r, w.y - r, w.x + r, w.y + r};
}

Area text_area(FontSize font, float x, float y, const char* text) {
    const float em = font == FontSize::Large ? LARGE_EM : SMALL_EM;
    size_t longest = 0, lines = 1, run = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\n') {
            ++lines;
            run = 0;
        } else {
            longest = std::max(longest, ++run);
        }
    }
    const float row = static_cast<float>(WINDOW_ROWS) - y;
    return {x - em, row - em * 1.5f, x + em * static_cast<float>(longest + 1),
            row + em * 1.5f * static_cast<float>(lines)};
}

bool step_light_area(const INSTRUMENT_GUI& p, Area* out) {
    return gather(p, "BUTTON_ACT_NOTE_%d_INSTRUMENT_%d", 1, STEP_LIGHTS, out);
}

bool step_light_area(const INSTRUMENT_GUI& p, int n, Area* out) {
    return n >= 1 && n <= STEP_LIGHTS && gather(p, "BUTTON_ACT_NOTE_%d_INSTRUMENT_%d", n, n, out);
}

Area joined(const Area& a, const Area& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

Area pixel_area(const Area& a) {
    return {std::floor(a.left), std::floor(a.top), std::ceil(a.right), std::ceil(a.bottom)};
}
