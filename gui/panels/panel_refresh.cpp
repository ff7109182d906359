// Drawing a panel: the step and pattern lights, then pictures (a held widget one and a
// half times its size), labels, readouts of the held common knob and the pattern
// counter. Everything goes through the installed PanelCanvas.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/panels/arm_switch.h"
#include "gui/panels/bindings.h"
#include "gui/panels/instrument_gui.h"
#include "gui/panels/panel_kinds.h"
#include "gui/panels/silent_controls.h"
#include "gui/panels/window_message.h"

namespace {

constexpr float HELD_SCALE = 1.5f;    // a widget held with the left button is drawn larger
constexpr int FREE_LABEL_ROWS = 618;  // free-standing labels print at 618 - y (not 625)
constexpr int STEP_LIGHTS = 16;       // BUTTON_ACT_NOTE_1..16
constexpr int PATTERN_BUTTONS = 8;    // BUTTON_PATTERN_1..8
constexpr int BANK_BUTTONS = 4;       // BUTTON_PATTERN_11..14
constexpr const char* PATTERN_LIT = "BUTTON_PATTERN_ON";
constexpr const char* PATTERN_DARK = "BUTTON_PATTERN_OFF";

// Sets the picture of the widget named by format (n, instrument) when it exists.
void set_picture(WidgetIndex& lookup, const char* format, int n, int instrument, bool lit,
                 const char* on, const char* off) {
    char name[NAME_SIZE];
    std::snprintf(name, sizeof name, format, n, instrument);
    if (SPRITE* w = lookup.exact(name)) w->set_name(lit ? on : off);
}

}  // namespace

// The lights are set before the pictures are drawn, so that a drawing shows the step
// and pattern playing now, not those of the drawing before.
int INSTRUMENT_GUI::refresh() {
    const int pattern = Pattern;
    show_step(lit_step(*this));
    show_pattern(pattern);
    panel_canvas().colour(255, 255, 255);
    const PanelKind* kind = panel_kind_of(*this);
    draw_pictures(kind);
    draw_labels(kind);
    print_common_readouts(*this, lookup);
    if (SPRITE* w = lookup.matching("BUTTON_PATTERN_4"))
        canvas_print(FontSize::Large, w->x + 20, WINDOW_ROWS - w->y - 5, "%3d/%3d", pattern + 1,
                     Pattern_Count.get());
    draw_message(*this);
    return 1;
}

namespace {

// A control the voice does not hear is drawn dimmed (silent_controls.h).
void draw_picture(SPRITE& w, bool dim) {
    if (dim) panel_canvas().colour(kDimmed, kDimmed, kDimmed);
    panel_canvas().picture(w);
    if (dim) panel_canvas().colour(255, 255, 255);
}

}  // namespace

// Last widget first, so the first item of the script ends on top. The held size is
// restored from a copy, so the stored size never drifts.
void INSTRUMENT_GUI::draw_pictures(const PanelKind* kind) {
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        SPRITE& w = **it;
        const float width = w.width, height = w.height;
        if (w.pressed == 1) {
            w.width = width * HELD_SCALE;
            w.height = height * HELD_SCALE;
        }
        if (!is_label_item(w)) draw_picture(w, silent_control(kind, w.instance_name));
        w.width = width;
        w.height = height;
    }
}

void INSTRUMENT_GUI::draw_labels(const PanelKind* kind) {
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if (is_label_item(**it)) draw_label(**it, kind);
}

// A label prints its text: free-standing at its own place; linked, at its script
// offset from the widget it names (following that widget if it moves), larger while
// the widget is held, or only while the pointer is over it when the label has a flag.
void INSTRUMENT_GUI::draw_label(const SPRITE& label, const PanelKind* kind) {
    const std::string text = label_text(label.instance_name);
    const std::string link = label_link(label.instance_name);
    const std::string flag = label_flag(label.instance_name);
    if (link.empty()) {
        canvas_print(FontSize::Small, static_cast<float>(trunc_to_int(label.x)),
                     static_cast<float>(FREE_LABEL_ROWS - trunc_to_int(label.y)), "%s",
                     text.c_str());
        return;
    }
    const SPRITE* target = lookup.matching(link.c_str(), label.instance_name);
    if (target == nullptr) {
        std::printf("Your RC failed \nLine [%s] Linked to [%s]\n %s Doesn't seem to exist\n",
                    label.instance_name, link.c_str(), link.c_str());
        std::fflush(stdout);
        std::exit(-1);
    }
    const int dx = trunc_to_int(label.x - x);
    const int dy = trunc_to_int(label.y - y);
    const float tx = static_cast<float>(trunc_to_int(target->x) + dx);
    const float ty = static_cast<float>(WINDOW_ROWS - trunc_to_int(target->y) - dy);
    const bool dim = silent_control(kind, target->instance_name);
    if (dim) panel_canvas().colour(kDimmed, kDimmed, kDimmed);
    if (flag.empty()) {
        canvas_print(target->pressed == 1 ? FontSize::Large : FontSize::Small, tx, ty, "%s",
                     text.c_str());
    } else if (target->hover != 0) {
        canvas_print(FontSize::Small, tx, ty, "%s", text.c_str());
    }
    if (dim) panel_canvas().colour(255, 255, 255);
}

// Light n is that of step n - 1 (Step counts from 0), so callers pass Step + 1: every
// step of a pattern has its light. The light of that step is the one that differs; 0 or
// above 16 lights all.
void INSTRUMENT_GUI::show_step(int step) {
    for (int n = 1; n <= STEP_LIGHTS; ++n)
        set_picture(lookup, "BUTTON_ACT_NOTE_%d_INSTRUMENT_%d", n, id, n != step, STEP_ON,
                    STEP_OFF);
}

// Pattern 10 lights pattern button 3 (10 mod 8 + 1) and bank button 2 (10 / 8 + 1).
void INSTRUMENT_GUI::show_pattern(int pattern) {
    for (int n = 1; n <= PATTERN_BUTTONS; ++n)
        set_picture(lookup, "BUTTON_PATTERN_%d_INSTRUMENT_%d", n, id,
                    n == pattern % PATTERN_BUTTONS + 1, PATTERN_LIT, PATTERN_DARK);
    for (int n = 1; n <= BANK_BUTTONS; ++n)
        set_picture(lookup, "BUTTON_PATTERN_1%d_INSTRUMENT_%d", n, id,
                    n == pattern / PATTERN_BUTTONS + 1, PATTERN_LIT, PATTERN_DARK);
}
