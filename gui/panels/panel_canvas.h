// Where a panel's refresh draws: pictures, texts in one of the two fonts, and the
// drawing colour. The window program installs its OpenGL canvas; tests install a
// recorder, so that everything refresh decides (what, where, which font) is checked
// without a display. With no canvas installed refresh draws nothing.
#pragma once

class SPRITE;

enum class FontSize { Small, Large };  // small_font (size 6) or large_font (size 12)

class PanelCanvas {
  public:
    virtual ~PanelCanvas() = default;
    virtual void colour(int r, int g, int b) = 0;  // the colour of what follows
    virtual void picture(SPRITE& widget) = 0;      // draws the widget's picture
    // Prints text with its baseline starting at (x, y), y counted upward from the
    // window's lower edge (window row r is y = 625 - r).
    virtual void text(FontSize font, float x, float y, const char* text) = 0;
};

PanelCanvas& panel_canvas();            // the installed canvas (a no-op one by default)
void set_panel_canvas(PanelCanvas* c);  // nullptr puts the no-op canvas back

// Formats like printf and hands the result to the canvas's text.
void canvas_print(FontSize font, float x, float y, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
