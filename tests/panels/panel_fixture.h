// Panels for tests: the real panel classes loaded from the repository's layout scripts
// (the working directory is the source tree), a recording canvas, and record builders.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/panels/instrument_gui.h"
#include "gui/panels/panel_canvas.h"

// The layout scripts are read from "RC/" of the working directory.
inline void enter_source_tree() { ASSERT_EQ(chdir(SYNTH_SOURCE_DIR), 0); }

// Instance name of a layout item on panel p.
inline std::string item(const INSTRUMENT_GUI& p, const char* name) {
    return std::string(name) + "_INSTRUMENT_" + std::to_string(p.id.get());
}

inline SPRITE* widget(INSTRUMENT_GUI& p, const char* name) {
    SPRITE* w = find_exact(item(p, name).c_str(), p.widgets);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

inline PANEL_EVENT* named(SPRITE* w, const char* name) {
    auto* e = new PANEL_EVENT;
    e->kind = 0;
    e->set_name(name);
    e->widget = w;
    return e;
}

inline PANEL_EVENT* button(SPRITE* w, Uint8 type) {
    auto* e = new PANEL_EVENT;
    e->kind = 1;
    e->input.type = type;
    e->widget = w;
    return e;
}

// Posts n named events then handles the queue.
inline void drag(INSTRUMENT_GUI& p, SPRITE* w, const char* name, int n) {
    for (int i = 0; i < n; ++i) p.post_event(named(w, name));
    p.handle_events();
}

// A click as pointer input posts it: press, then release.
inline void click(INSTRUMENT_GUI& p, SPRITE* w) {
    p.post_event(button(w, SDL_MOUSEBUTTONDOWN));
    p.post_event(button(w, SDL_MOUSEBUTTONUP));
    p.handle_events();
}

struct Drawn {
    std::string what;  // "picture NAME" or the printed text
    FontSize font;
    float x, y;  // print position, or the widget's position for a picture
    float width, height;
    int colour = 0xFFFFFF;  // the canvas colour it was drawn in
};

class RecordingCanvas : public PanelCanvas {
  public:
    RecordingCanvas() { set_panel_canvas(this); }
    ~RecordingCanvas() override { set_panel_canvas(nullptr); }
    void colour(int r, int g, int b) override {
        current = r * 65536 + g * 256 + b;
        colours.push_back(current);
    }
    void picture(SPRITE& w) override {
        drawn.push_back({std::string("picture ") + w.instance_name, FontSize::Small, w.x, w.y,
                         w.width, w.height, current});
    }
    void text(FontSize font, float x, float y, const char* t) override {
        drawn.push_back({t, font, x, y, 0, 0, current});
    }
    const Drawn* find(const std::string& what) const {
        for (const Drawn& d : drawn)
            if (d.what == what) return &d;
        return nullptr;
    }
    std::vector<Drawn> drawn;
    std::vector<int> colours;
    int current = 0xFFFFFF;
};
