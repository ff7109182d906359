#include "gui/shell/desk_frame.h"

#include <algorithm>

#include "gui/panels/panel_list.h"
#include "gui/shell/gl_canvas.h"
#include "gui/shell/rack_frame.h"
#include "gui/shell/video.h"

namespace {

constexpr float BAND_HEIGHT = 125;  // each panel's band of the rack
GL_CANVAS canvas;

AREA band_of(const INSTRUMENT_GUI& p) { return {0, p.y, WINDOW_WIDTH, p.y + BAND_HEIGHT}; }

AREA within(const AREA& a, const AREA& band) {
    return {std::max(a.left, band.left), std::max(a.top, band.top), std::min(a.right, band.right),
            std::min(a.bottom, band.bottom)};
}

void draw_in(INSTRUMENT_GUI& p, const AREA& a) {
    clip_rack(a);
    canvas.clip(a);
    p.refresh();
}

void draw_mark(const FRAME_MARK& m) {
    INSTRUMENT_GUI& p = *panels[static_cast<size_t>(m.panel)];
    AREA lights{};
    if (m.step_only && step_light_area(p, &lights)) {
        draw_in(p, within(lights, band_of(p)));
    } else {
        draw_in(p, band_of(p));
    }
}

}  // namespace

void init_desk_frame() {
    init_rack_frame();
    set_panel_canvas(&canvas);
}

void draw_frame(const std::vector<FRAME_MARK>& marks) {
    for (const FRAME_MARK& m : marks) panels[static_cast<size_t>(m.panel)]->handle_events();
    if (marks.empty()) show_whole_rack();
    begin_rack();
    if (rack_is_kept()) {
        for (const FRAME_MARK& m : marks) draw_mark(m);
    } else {
        for (INSTRUMENT_GUI* p : panels) draw_in(*p, band_of(*p));
    }
    end_rack();
    present_rack();
}

void draw_all_panels() {
    show_whole_rack();
    begin_rack();
    for (INSTRUMENT_GUI* p : panels) draw_in(*p, band_of(*p));
    end_rack();
    present_rack();
}
