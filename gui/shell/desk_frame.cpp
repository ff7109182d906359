#include "gui/shell/desk_frame.h"

#include "gui/panels/panel_list.h"
#include "gui/shell/rack_frame.h"

namespace {

void draw_panel(INSTRUMENT_GUI& p) {
    begin_band(p.y);
    p.refresh();
}

}  // namespace

void draw_frame(const std::vector<int>& changed) {
    for (int index : changed) panels[static_cast<size_t>(index)]->handle_events();
    begin_rack();
    if (rack_is_kept()) {
        for (int index : changed) draw_panel(*panels[static_cast<size_t>(index)]);
    } else {
        for (INSTRUMENT_GUI* p : panels) draw_panel(*p);
    }
    end_rack();
    present_rack();
}

void draw_all_panels() {
    begin_rack();
    for (INSTRUMENT_GUI* p : panels) draw_panel(*p);
    end_rack();
    present_rack();
}
