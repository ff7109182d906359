// When frames are shown: the frame cap, frames asked for with no panel changed, step-only
// marks, the watch that marks powered panels whose step or pattern moved since their
// drawing, the window scaling and the areas that culling and clipping use.
#include "gui/panels/tb303_gui.h"
#include "gui/shell/draw_area.h"
#include "gui/shell/frame_pacer.h"
#include "gui/shell/light_watch.h"
#include "gui/shell/window_view.h"
#include "panel_fixture.h"

namespace {

TEST(FramePacer, NothingMarkedNothingDue) {
    FramePacer pacer;
    EXPECT_EQ(pacer.wait_ms(0), -1);
    EXPECT_FALSE(pacer.due(0));
}

// {last frame, mark at, wait expected}: frames at most every 16 ms, across the wrap of
// the millisecond clock too.
TEST(FramePacer, FramesComeAtMostEverySixteenMilliseconds) {
    struct Case {
        Uint32 last, now;
        int wait;
    };
    const Case cases[] = {{1000, 1000, 16},   {1000, 1005, 11}, {1000, 1015, 1},
                          {1000, 1016, 0},    {1000, 5000, 0},  {0xFFFFFFF8u, 2, 6},
                          {0xFFFFFFF8u, 8, 0}};
    for (const Case& c : cases) {
        FramePacer pacer;
        pacer.take(c.last);
        pacer.mark(3);
        EXPECT_EQ(pacer.wait_ms(c.now), c.wait) << c.last << " " << c.now;
        EXPECT_EQ(pacer.due(c.now), c.wait == 0);
    }
}

using Marks = std::vector<FrameMark>;

TEST(FramePacer, FirstFrameAndRequestedFramesAreDue) {
    FramePacer pacer;
    pacer.mark(2);
    pacer.mark(0);
    pacer.mark(2);
    EXPECT_TRUE(pacer.due(5));  // no frame shown yet
    EXPECT_EQ(pacer.take(5), (Marks{{2, false}, {0, false}}));
    pacer.request_frame();  // a resize: a frame with no panel to draw
    EXPECT_TRUE(pacer.due(21));
    EXPECT_TRUE(pacer.take(21).empty());
    EXPECT_FALSE(pacer.due(100));
}

TEST(FramePacer, AWholeMarkWinsOverAStepOnlyOne) {
    FramePacer pacer;
    pacer.mark_step(1);
    pacer.mark_step(1);
    pacer.mark_step(3);
    pacer.mark(3);
    pacer.mark(4);
    pacer.mark_step(4);
    EXPECT_EQ(pacer.take(0), (Marks{{1, true}, {3, false}, {4, false}}));
}

class LightWatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        enter_source_tree();
        for (int i = 0; i < 2; ++i) owned.emplace_back(new TB303_GUI("808_1", 0, 125 * i, i));
        for (auto& p : owned) list.push_back(p.get());
    }
    std::vector<std::unique_ptr<TB303_GUI>> owned;
    std::vector<INSTRUMENT_GUI*> list;
    LightWatch watch;
};

TEST_F(LightWatchTest, PoweredPanelsWhoseStepOrPatternMovedAreMarked) {
    auto stale = [this] {
        FramePacer pacer;
        watch.mark_stale(list, pacer);
        return pacer.take(0);
    };
    list[0]->Power = 1;
    list[1]->Power = 0;
    EXPECT_TRUE(LightWatch::any_powered(list));
    EXPECT_EQ(stale(), (Marks{{0, false}, {1, false}}));  // never drawn
    watch.drawn(0, *list[0]);
    watch.drawn(1, *list[1]);
    EXPECT_TRUE(stale().empty());
    list[0]->Step = list[0]->Step + 1;
    list[1]->Step = list[1]->Step + 1;  // unpowered: its lights stay
    EXPECT_EQ(stale(), (Marks{{0, true}}));
    list[0]->Pattern = 3;  // the pattern lights and counter: the whole panel
    EXPECT_EQ(stale(), (Marks{{0, false}}));
    watch.drawn(0, *list[0]);
    EXPECT_TRUE(stale().empty());
    list[0]->Power = 0;
    EXPECT_FALSE(LightWatch::any_powered(list));
    list[0]->Step = list[0]->Step + 1;
    EXPECT_TRUE(stale().empty());
    list[1]->Pattern = 5;  // a queued pattern starting on an unpowered panel
    EXPECT_EQ(stale(), (Marks{{1, false}}));
}

// Both panels play six steps between two frames, then one starts a new pattern: the
// next frame draws each panel once, the one with the new pattern whole.
TEST_F(LightWatchTest, ManyStepsBetweenFramesDrawEachPanelOnce) {
    FramePacer pacer;
    for (int i = 0; i < 2; ++i) {
        list[i]->Power = 1;
        watch.drawn(i, *list[i]);
    }
    pacer.take(1000);
    for (int step = 1; step <= 6; ++step) {
        for (INSTRUMENT_GUI* p : list) p->Step = step;
        watch.mark_stale(list, pacer);
    }
    list[1]->Pattern = 1;
    watch.mark_stale(list, pacer);
    EXPECT_FALSE(pacer.due(1010));
    EXPECT_EQ(pacer.take(1016), (Marks{{0, true}, {1, false}}));
    EXPECT_EQ(pacer.wait_ms(1016), -1);
}

// The step-light area holds every step light whole and stays inside the panel's band,
// away from its knobs.
TEST_F(LightWatchTest, StepLightAreaCoversEveryStepLight) {
    INSTRUMENT_GUI& p = *list[1];
    Area a{};
    ASSERT_TRUE(step_light_area(p, &a));
    int lights = 0;
    for (SPRITE* w : p.widgets) {
        if (std::string(w->instance_name).rfind("BUTTON_ACT_NOTE_", 0) != 0) continue;
        ++lights;
        const Area s = sprite_area(*w);
        EXPECT_TRUE(a.left <= s.left && s.right <= a.right && a.top <= s.top &&
                    s.bottom <= a.bottom)
            << w->instance_name;
    }
    EXPECT_GT(lights, 0);
    EXPECT_GE(a.top, p.y);
    EXPECT_LE(a.bottom, p.y + 125);
    EXPECT_FALSE(a.overlaps(sprite_area(*widget(p, "SLD_1_BASE"))));
    // One light's area: that light, none of its neighbours'.
    Area one{};
    ASSERT_TRUE(step_light_area(p, 2, &one));
    const Area light = sprite_area(*widget(p, "BUTTON_ACT_NOTE_2"));
    EXPECT_TRUE(one.left <= light.left && light.right <= one.right && one.top <= light.top &&
                light.bottom <= one.bottom);
    EXPECT_FALSE(one.overlaps(sprite_area(*widget(p, "BUTTON_ACT_NOTE_4"))));
    EXPECT_FALSE(step_light_area(p, 0, &one));
    EXPECT_FALSE(step_light_area(p, 17, &one));
}

// {font, x, y, text, a point (layout pixels) that the text's area must hold or not}.
TEST(DrawArea, TextAreaHoldsWhatThePrintCovers) {
    struct Case {
        FontSize font;
        float x, y;
        const char* text;
        float px, py;
        bool inside;
    };
    const Case cases[] = {
        {FontSize::Large, 100, 525, "1200", 130, 95, true},    // on the baseline, 4th char
        {FontSize::Large, 100, 525, "1200", 100, 88, true},    // above the baseline, 1st char
        {FontSize::Large, 100, 525, "1200", 200, 95, false},   // past the last character
        {FontSize::Small, 10, 473, "A\nB\nC", 12, 170, true},  // third line, about 19 rows down
        {FontSize::Small, 10, 473, "A", 12, 190, false},
        {FontSize::Small, 10, 473, "", 300, 152, false},
    };
    for (const Case& c : cases) {
        const Area point{c.px, c.py, c.px + 1, c.py + 1};
        EXPECT_EQ(text_area(c.font, c.x, c.y, c.text).overlaps(point), c.inside)
            << c.text << " " << c.px;
    }
}

// {window size, window pixel, layout pixel} on each axis.
TEST(WindowView, StretchesTheLayoutOverTheWindow) {
    struct Case {
        int w, h, wx, wy, lx, ly;
    };
    const Case cases[] = {{800, 625, 123, 456, 123, 456},
                          {640, 500, 320, 250, 400, 312},
                          {1600, 1250, 799, 624, 399, 312},
                          {640, 0, 10, 1, 12, 625}};
    for (const Case& c : cases) {
        set_window_size(c.w, c.h);
        EXPECT_EQ(window_view.layout_x(c.wx), c.lx) << c.w;
        EXPECT_EQ(window_view.layout_y(c.wy), c.ly) << c.h;
    }
    set_window_size(640, 500);
    EXPECT_EQ(window_view.window_x(800), 640);
    EXPECT_EQ(window_view.window_y(625), 500);
    set_window_size(800, 625);
}

}  // namespace
