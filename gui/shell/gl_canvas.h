// The panels' canvas on the window: pictures through the sprites' own GL drawing, texts
// with small_font and large_font. Needs the window's GL context.
#pragma once

#include "gui/panels/panel_canvas.h"
#include "gui/shell/draw_area.h"

// Pictures and texts that cannot touch the clip area are skipped: the drawing is clipped
// to it anyway (rack_frame.h), so skipping them changes no pixel and saves their cost.
// With several clip areas (disjoint, whole pixels), one drawing of a panel serves them
// all: each picture or text is drawn once into each area it touches, with the drawing
// clipped there by the scissor function.
class GlCanvas : public PanelCanvas {
  public:
    static constexpr int MOST_AREAS = 4;

    void clip(const Area& a) { clip(&a, 1); }
    void clip(const Area* areas, int count);  // count from 1 to MOST_AREAS
    void set_scissor(void (*scissor)(const Area&)) { scissor_ = scissor; }
    void colour(int r, int g, int b) override;
    void picture(SPRITE& widget) override;
    void text(FontSize font, float x, float y, const char* text) override;

  private:
    template <class Draw>
    void in_each_area(const Area& covered, Draw draw);
    void print_scaled(FontSize font, float x, float y, const char* text);

    Area clip_[MOST_AREAS] = {{-1e9f, -1e9f, 1e9f, 1e9f}};
    int areas_ = 1;
    void (*scissor_)(const Area&) = nullptr;
};
