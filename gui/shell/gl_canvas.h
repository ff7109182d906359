// The panels' canvas on the window: pictures through the sprites' own GL drawing, texts
// with small_font and large_font. Needs the window's GL context.
#pragma once

#include "gui/panels/panel_canvas.h"
#include "gui/shell/draw_area.h"

// Pictures and texts that cannot touch the clip area are skipped: the drawing is clipped
// to it anyway (rack_frame.h), so skipping them changes no pixel and saves their cost.
class GL_CANVAS : public PANEL_CANVAS {
public:
    void clip(const AREA& a) { clip_ = a; }
    void colour(int r, int g, int b) override;
    void picture(SPRITE& widget) override;
    void text(FontSize font, float x, float y, const char* text) override;

private:
    AREA clip_{-1e9f, -1e9f, 1e9f, 1e9f};
};
