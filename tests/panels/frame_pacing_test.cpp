// When frames are shown: the frame cap, frames asked for with no panel changed, and the
// watch that marks powered panels whose step or pattern moved since their drawing.
#include "gui/panels/tb303_gui.h"
#include "gui/shell/frame_pacer.h"
#include "gui/shell/light_watch.h"
#include "gui/shell/window_view.h"
#include "panel_fixture.h"

namespace {

TEST(FramePacer, NothingMarkedNothingDue) {
    FRAME_PACER pacer;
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
    const Case cases[] = {{1000, 1000, 16}, {1000, 1005, 11}, {1000, 1015, 1}, {1000, 1016, 0},
                          {1000, 5000, 0},  {0xFFFFFFF8u, 2, 6}, {0xFFFFFFF8u, 8, 0}};
    for (const Case& c : cases) {
        FRAME_PACER pacer;
        pacer.take(c.last);
        pacer.mark(3);
        EXPECT_EQ(pacer.wait_ms(c.now), c.wait) << c.last << " " << c.now;
        EXPECT_EQ(pacer.due(c.now), c.wait == 0);
    }
}

TEST(FramePacer, FirstFrameAndRequestedFramesAreDue) {
    FRAME_PACER pacer;
    pacer.mark(2);
    pacer.mark(0);
    pacer.mark(2);
    EXPECT_TRUE(pacer.due(5));  // no frame shown yet
    EXPECT_EQ(pacer.take(5), (std::vector<int>{2, 0}));
    pacer.request_frame();      // a resize: a frame with no panel to draw
    EXPECT_TRUE(pacer.due(21));
    EXPECT_TRUE(pacer.take(21).empty());
    EXPECT_FALSE(pacer.due(100));
}

class LightWatch : public ::testing::Test {
protected:
    void SetUp() override {
        enter_source_tree();
        for (int i = 0; i < 2; ++i) owned.emplace_back(new TB303_GUI("808_1", 0, 125 * i, i));
        for (auto& p : owned) list.push_back(p.get());
    }
    std::vector<std::unique_ptr<TB303_GUI>> owned;
    std::vector<INSTRUMENT_GUI*> list;
    LIGHT_WATCH watch;
};

TEST_F(LightWatch, PoweredPanelsWhoseStepOrPatternMovedAreStale) {
    list[0]->Power = 1;
    list[1]->Power = 0;
    EXPECT_TRUE(LIGHT_WATCH::any_powered(list));
    EXPECT_EQ(watch.stale(list), std::vector<int>{0});  // never drawn
    watch.drawn(0, *list[0]);
    watch.drawn(1, *list[1]);
    EXPECT_TRUE(watch.stale(list).empty());
    list[0]->Step = list[0]->Step + 1;
    list[1]->Step = list[1]->Step + 1;  // unpowered: its lights stay
    EXPECT_EQ(watch.stale(list), std::vector<int>{0});
    watch.drawn(0, *list[0]);
    list[0]->Pattern = 3;
    EXPECT_EQ(watch.stale(list), std::vector<int>{0});
    list[0]->Power = 0;
    EXPECT_FALSE(LIGHT_WATCH::any_powered(list));
    EXPECT_TRUE(watch.stale(list).empty());
}

// {window size, window pixel, layout pixel} on each axis.
TEST(WindowView, StretchesTheLayoutOverTheWindow) {
    struct Case {
        int w, h, wx, wy, lx, ly;
    };
    const Case cases[] = {{800, 625, 123, 456, 123, 456}, {640, 500, 320, 250, 400, 312},
                          {1600, 1250, 799, 624, 399, 312}, {640, 0, 10, 1, 12, 625}};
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
