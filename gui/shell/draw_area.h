// Parts of the rack drawn again without drawing a whole panel. When only a panel's step
// changed (a step notice, or the light watch seeing the step move), just the areas of
// the light that stops differing and of the one that starts (or, when the step shown is
// not known, of all its step lights) are drawn: the panel's refresh runs once with the
// drawing clipped to those areas, and the canvas skips every picture and text that
// cannot touch them, so the result inside the areas is exactly that of a whole redraw at
// a small part of the cost.
// Areas are in layout pixels, rows counted down from the top. GL-free.
#pragma once

#include "gui/panels/instrument_gui.h"
#include "gui/panels/panel_canvas.h"

struct Area {
    float left, top, right, bottom;  // right and bottom excluded

    bool overlaps(const Area& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

// What a picture can cover: its quad spans x +- width, y +- height, at any rotation.
Area sprite_area(const SPRITE& w);
// What a text printed at (x, y) can cover (y counted upward, as the canvas takes it):
// every character at most one em wide, lines one em and a half apart.
Area text_area(FontSize font, float x, float y, const char* text);
// The area of p's step lights; false when p has none.
bool step_light_area(const INSTRUMENT_GUI& p, Area* out);
// The area of p's step light n (1 to 16, that of step n - 1); false when p has none.
bool step_light_area(const INSTRUMENT_GUI& p, int n, Area* out);
Area joined(const Area& a, const Area& b);  // the smallest area holding both
// The whole pixels a covers (its edges rounded outward).
Area pixel_area(const Area& a);
