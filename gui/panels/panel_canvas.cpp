#include "gui/panels/panel_canvas.h"

#include <cstdarg>
#include <cstdio>

namespace {

class NullCanvas : public PanelCanvas {
  public:
    void colour(int, int, int) override {}
    void picture(SPRITE&) override {}
    void text(FontSize, float, float, const char*) override {}
};

NullCanvas null_canvas;
PanelCanvas* current = &null_canvas;

}  // namespace

PanelCanvas& panel_canvas() { return *current; }

// The canvas is not owned: whoever installs it must keep it alive until another canvas or nullptr
// replaces it.
void set_panel_canvas(PanelCanvas* c) { current = c ? c : &null_canvas; }

void canvas_print(FontSize font, float x, float y, const char* format, ...) {
    char text[256];  // the font prints at most 255 characters anyway
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    current->text(font, x, y, text);
}
