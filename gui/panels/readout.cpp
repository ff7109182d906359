#include "gui/panels/readout.h"

#include <cstring>
#include <memory>
#include <string>

#include "gui/panels/instrument_gui.h"
#include "gui/panels/panel_canvas.h"

namespace {

constexpr float LARGE_ADVANCE = 7.7f;             // DejaVu Sans at 12 pixels: digits and capitals
constexpr float SMALL_ADVANCE = 3.9f;             // ... at 6 pixels
constexpr float PAD = 3;                          // plate margin around the text
constexpr float LARGE_RISE = 10, SMALL_RISE = 6;  // cap height above the baseline
constexpr int TEXT_R = 150, TEXT_G = 255, TEXT_B = 150;  // LCD green, as the name box

SPRITE& plate() {
    static const std::unique_ptr<SPRITE> p = [] {
        auto s = std::make_unique<SPRITE>("LCD_BACK", 0, 0, 0, 0, 0, 1.0f, 0, 0);
        s->set_instance_name("READOUT_PLATE");
        return s;
    }();
    return *p;
}

// Estimated printed width, in pixels.
float readout_width(const char* text, bool held) {
    return static_cast<float>(std::strlen(text)) * (held ? LARGE_ADVANCE : SMALL_ADVANCE);
}

}  // namespace

void show_readout(const SPRITE& control, const char* padded, bool held) {
    // The formats pad ("%6d", "%2.2f "): the plate fits the value itself.
    while (*padded == ' ') ++padded;
    const std::string value(padded, std::strcspn(padded, " "));
    show_readout_text(control, value.c_str(), held);
}

void show_readout_text(const SPRITE& control, const char* text, bool held) {
    const float rise = held ? LARGE_RISE : SMALL_RISE;
    const float width = readout_width(text, held);
    const float top = control.y + control.height + 1;  // just under the picture
    const float baseline = top + PAD + rise;
    SPRITE& p = plate();
    p.set_position(control.x, top + (PAD + rise + PAD) / 2, 0);
    p.width = width / 2 + PAD;  // drawn over x +- width
    p.height = (PAD + rise + PAD) / 2;
    PanelCanvas& canvas = panel_canvas();
    canvas.colour(255, 255, 255);
    canvas.picture(p);
    canvas.colour(TEXT_R, TEXT_G, TEXT_B);
    canvas.text(held ? FontSize::Large : FontSize::Small, control.x - width / 2,
                WINDOW_ROWS - baseline, text);
    canvas.colour(255, 255, 255);
}
