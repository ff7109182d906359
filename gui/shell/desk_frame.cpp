#include "gui/shell/desk_frame.h"

#include <algorithm>

#include "gui/panels/key_page.h"
#include "gui/panels/panel_list.h"
#include "gui/shell/gl_canvas.h"
#include "gui/shell/rack_frame.h"
#include "gui/shell/video.h"

namespace {

constexpr float BAND_HEIGHT = 125;  // each panel's band of the rack
constexpr int UNKNOWN = -2;         // no step known to be shown
GlCanvas canvas;
// By panel index: the step whose light the rack shows (the light that differs).
std::vector<int> shown_step;

Area band_of(const INSTRUMENT_GUI& p) { return {0, p.y, WINDOW_WIDTH, p.y + BAND_HEIGHT}; }

Area within(const Area& a, const Area& band) {
    return {std::max(a.left, band.left), std::max(a.top, band.top), std::min(a.right, band.right),
            std::min(a.bottom, band.bottom)};
}

void draw_in(INSTRUMENT_GUI& p, const Area* areas, int count) {
    for (int i = 0; i < count; ++i) clip_rack(areas[i]);
    canvas.clip(areas, count);
    p.refresh();
    if (key_page().owner() == &p) key_page().draw();  // over everything of the panel
}

void draw_in(INSTRUMENT_GUI& p, const Area& a) { draw_in(p, &a, 1); }

// The areas that a move of the step from `shown` to `now` changes: the two step lights,
// one area when they touch; none when p has neither light (no step light differs).
int step_areas(const INSTRUMENT_GUI& p, int shown, int now, Area* out) {
    const Area band = band_of(p);
    int count = 0;
    for (int step : {shown, now}) {
        Area light{};
        if (step_light_area(p, step + 1, &light)) out[count++] = pixel_area(within(light, band));
    }
    if (count == 2 && out[0].overlaps(out[1])) out[0] = joined(out[0], out[1]), count = 1;
    return count;
}

// The step is read before and after the drawing: the same value both times is the one the
// drawing showed (steps only move forward); otherwise which light is shown is not known,
// and the next step-only drawing takes every light.
void draw_mark(const FrameMark& m) {
    const auto index = static_cast<size_t>(m.panel);
    INSTRUMENT_GUI& p = *panels[index];
    if (shown_step.size() <= index) shown_step.resize(index + 1, UNKNOWN);
    const int step = p.Step;
    Area areas[2];
    Area lights{};
    if (!m.step_only) {
        draw_in(p, band_of(p));
    } else if (shown_step[index] != UNKNOWN) {
        const int count = step_areas(p, shown_step[index], step, areas);
        if (count > 0) draw_in(p, areas, count);
    } else if (step_light_area(p, &lights)) {
        draw_in(p, within(lights, band_of(p)));
    } else {
        draw_in(p, band_of(p));
    }
    shown_step[index] = p.Step == step ? step : UNKNOWN;
}

}  // namespace

void init_desk_frame() {
    init_rack_frame();
    canvas.set_scissor(scissor_rack);
    set_panel_canvas(&canvas);
}

void draw_frame(const std::vector<FrameMark>& marks) {
    for (const FrameMark& m : marks) panels[static_cast<size_t>(m.panel)]->handle_events();
    if (marks.empty()) show_whole_rack();
    begin_rack();
    if (rack_is_kept()) {
        for (const FrameMark& m : marks) draw_mark(m);
    } else {
        for (INSTRUMENT_GUI* p : panels) draw_in(*p, band_of(*p));
    }
    end_rack();
    present_rack();
}

void draw_all_panels() {
    shown_step.assign(panels.size(), UNKNOWN);
    show_whole_rack();
    begin_rack();
    for (INSTRUMENT_GUI* p : panels) draw_in(*p, band_of(*p));
    end_rack();
    present_rack();
}
