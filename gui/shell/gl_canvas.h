// The panels' canvas on the window: pictures through the sprites' own GL drawing, texts
// with small_font and large_font. Needs the window's GL context.
#pragma once

#include "gui/panels/panel_canvas.h"

class GL_CANVAS : public PANEL_CANVAS {
public:
    void colour(int r, int g, int b) override;
    void picture(SPRITE& widget) override;
    void text(FontSize font, float x, float y, const char* text) override;
};
