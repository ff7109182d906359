// Pointer input on SDL events built by the test, with the window actions recorded:
// hover (with the hand-over from one widget to the next), clicks, knob drags with
// pointer warp, right-button moves, keys, resizes with pointer scaling, pattern and
// step notices, the key focus and the close request.
#include "gui/shell/input.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "gui/panels/name_box.h"
#include "gui/panels/panel_list.h"
#include "gui/panels/tb808_gui.h"
#include "panel_fixture.h"

namespace {

struct Recorded {
    int cursor = -1;
    int warps = 0, warp_x = -1, warp_y = -1;
    int quit_status = -100;
    int full_screen = 0, resizes = 0, dumps = 0;
    int resize_result = 1;
};
Recorded rec;

class PointerInput : public ::testing::Test {
  protected:
    void SetUp() override {
        enter_source_tree();
        saved = input_actions;
        input_actions = {[](int on) { rec.cursor = on; },
                         [](int x, int y) { ++rec.warps, rec.warp_x = x, rec.warp_y = y; },
                         [](int status) { rec.quit_status = status; },
                         [] { ++rec.full_screen; },
                         [](int, int) {
                             ++rec.resizes;
                             return rec.resize_result;
                         },
                         [] { ++rec.dumps; }};
        rec = Recorded{};
        reset_input_state();
        top = new TB808_GUI("303_1", 0, 0, 0);
        bottom = new TB808_GUI("303_2", 0, 125, 1);
        panels = {bottom, top};  // index 0 is the lower band, as start-up builds it
    }
    void TearDown() override {
        panels.clear();
        delete top;
        delete bottom;
        input_actions = saved;
    }
    static void motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<Uint16>(x);
        e.motion.y = static_cast<Uint16>(y);
        send(e);
    }
    static void press(Uint8 type, Uint8 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.x = static_cast<Uint16>(x);
        e.button.y = static_cast<Uint16>(y);
        send(e);
    }
    static void key(SDLKey sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        send(e);
    }
    static void send(const SDL_Event& e) {
        changed_panels.clear();
        handle_event(e);
    }
    static int count(INSTRUMENT_GUI* p, int kind, const char* name) {
        int n = 0;
        for (PANEL_EVENT* e : p->events)
            if (e->kind == kind && std::strcmp(e->event_name, name) == 0) ++n;
        return n;
    }
    InputActions saved;
    TB808_GUI* top = nullptr;
    TB808_GUI* bottom = nullptr;
};

TEST_F(PointerInput, DraggingAKnobPostsOneStepPerPixelAndWarpsBack) {
    SPRITE* knob = widget(*bottom, "SLD_1_BASE");
    const int x = int(knob->x), y = int(knob->y);
    press(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
    EXPECT_EQ(rec.cursor, 0);
    EXPECT_EQ(knob->pressed, 1);
    EXPECT_EQ(changed_panels, std::vector<int>{0});
    motion(x, y - 10);
    EXPECT_EQ(count(bottom, 0, SLD_UP), 10);
    EXPECT_EQ(changed_panels, std::vector<int>{0});
    EXPECT_EQ(rec.warps, 1);
    EXPECT_EQ(rec.warp_x, x);
    EXPECT_EQ(rec.warp_y, y);
    motion(x, y + 3);
    EXPECT_EQ(count(bottom, 0, SLD_DOWN), 3);
    bottom->Volume = 0.5f;
    bottom->handle_events();
    EXPECT_FLOAT_EQ(bottom->Volume, 0.5f - 0.07f);
    press(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x + 50, y + 50);
    EXPECT_EQ(rec.cursor, 1);
    EXPECT_EQ(knob->pressed, 0);
    EXPECT_EQ(count(bottom, 1, ""), 1);  // the release goes to the panel of the press
    EXPECT_EQ(rec.warp_x, x);
    EXPECT_TRUE(top->events.empty());
}

TEST_F(PointerInput, ClickPostsPressAndReleaseToItsPanel) {
    SPRITE* sw = widget(*top, "BUTTON_TOGGLE_DISTORT");
    press(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, int(sw->x), int(sw->y));
    EXPECT_EQ(changed_panels, std::vector<int>{1});
    press(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, int(sw->x), int(sw->y));
    EXPECT_EQ(changed_panels, std::vector<int>{1});
    ASSERT_EQ(top->events.size(), 2u);
    EXPECT_EQ(top->events.back()->input.type, SDL_MOUSEBUTTONDOWN);  // oldest at the back
    EXPECT_EQ(top->events.front()->input.type, SDL_MOUSEBUTTONUP);
    top->Distort = 0;
    top->handle_events();
    EXPECT_EQ(top->Distort, 1);
}

TEST_F(PointerInput, ClickOnBackgroundOrNothingPostsNothing) {
    for (int y : {3, 130, 700}) {  // the TB808 title bar is background; 700 is off every band
        press(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, y);
        EXPECT_EQ(rec.cursor, 0);
        press(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 200, y);
        EXPECT_EQ(rec.cursor, 1);
        EXPECT_TRUE(changed_panels.empty());
    }
    EXPECT_TRUE(top->events.empty());
    EXPECT_TRUE(bottom->events.empty());
}

TEST_F(PointerInput, HoverInOnlyOnEnteringAndOutOnLeaving) {
    SPRITE* a = widget(*top, "SLD_2_BASE");
    motion(int(a->x), int(a->y));
    EXPECT_EQ(a->hover, 1);
    EXPECT_EQ(count(top, 0, TOUCH_IN), 1);
    motion(int(a->x) + 1, int(a->y));  // still over it: nothing new
    EXPECT_EQ(count(top, 0, TOUCH_IN), 1);
    EXPECT_TRUE(changed_panels.empty());
    motion(200, 3);  // onto the background
    EXPECT_EQ(count(top, 0, TOUCH_OUT), 1);
    EXPECT_EQ(changed_panels, std::vector<int>{1});
}

TEST_F(PointerInput, MovingStraightOntoAnotherWidgetTakesTheHoverFromTheFirst) {
    SPRITE* a = widget(*top, "SLD_2_BASE");
    SPRITE* b = widget(*top, "SLD_1_BASE");
    SPRITE* c = widget(*bottom, "SLD_2_BASE");
    motion(int(a->x), int(a->y));
    motion(int(b->x), int(b->y));  // same panel
    EXPECT_EQ(count(top, 0, TOUCH_OUT), 1);
    EXPECT_EQ(changed_panels, std::vector<int>{1});
    motion(int(c->x), int(c->y));  // into the other panel: both bands are drawn again
    EXPECT_EQ(count(top, 0, TOUCH_OUT), 2);
    EXPECT_EQ(count(bottom, 0, TOUCH_IN), 1);
    EXPECT_EQ(changed_panels, (std::vector<int>{1, 0}));
    top->handle_events();
    bottom->handle_events();
    EXPECT_EQ(a->hover, 0);
    EXPECT_EQ(b->hover, 0);
    EXPECT_EQ(c->hover, 1);
}

// A sweep down the window over every widget of both panels leaves at most the last
// widget hovered.
TEST_F(PointerInput, SweepingAcrossPanelsLeavesNoHoverBehind) {
    for (int y = 0; y < 250; y += 3)
        for (int x = 0; x < 800; x += 7) motion(x, y);
    motion(200, 700);  // off every band
    top->handle_events();
    bottom->handle_events();
    for (INSTRUMENT_GUI* p :
         {static_cast<INSTRUMENT_GUI*>(top), static_cast<INSTRUMENT_GUI*>(bottom)})
        for (SPRITE* w : p->widgets) EXPECT_EQ(w->hover, 0) << w->instance_name;
}

// After a resize the layout is stretched over the window: a pointer on a control as
// drawn reaches it, and knob travel and the warp stay in window pixels.
TEST_F(PointerInput, AfterAResizePointerPositionsAreScaledToTheLayout) {
    SDL_Event r{};
    r.type = SDL_VIDEORESIZE;
    r.resize.w = 640;
    r.resize.h = 500;
    send(r);
    EXPECT_TRUE(window_exposed);
    SPRITE* power = widget(*top, "BUTTON_TOGGLE_POWER");
    const int px = int(power->x * 0.8f) + 1, py = int(power->y * 0.8f) + 1;
    press(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, px, py);
    press(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, px, py);
    top->Power = 1;
    top->handle_events();
    EXPECT_EQ(top->Power, 0);

    SPRITE* knob = widget(*bottom, "SLD_1_BASE");
    const int kx = int(knob->x * 0.8f) + 1, ky = int(knob->y * 0.8f) + 1;
    press(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, kx, ky);
    EXPECT_EQ(knob->pressed, 1);
    motion(kx, ky - 4);
    EXPECT_EQ(count(bottom, 0, SLD_UP), 4);
    EXPECT_EQ(rec.warp_x, kx);
    EXPECT_EQ(rec.warp_y, ky);
}

TEST_F(PointerInput, RightDragMovesAWidgetOnAFourPixelGrid) {
    SPRITE* knob = widget(*top, "SLD_2_BASE");
    press(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, int(knob->x), int(knob->y));
    motion(103, 57);
    EXPECT_EQ(knob->x, 100);
    EXPECT_EQ(knob->y, 56);
    EXPECT_EQ(changed_panels, std::vector<int>{1});
    press(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 103, 57);
    motion(203, 57);
    EXPECT_EQ(knob->x, 100);  // released
}

// A press that grabbed nothing, or a second button during a drag, leaves no drag on: a
// left drag that follows does not move the knob, and a right drag does not turn it.
TEST_F(PointerInput, ADragEndsWithAnyReleaseOrASecondPress) {
    struct Case {
        const char* what;
        Uint8 first, then;
        bool release_first;
    };
    const Case cases[] = {
        {"right press on the background, then a left drag", SDL_BUTTON_RIGHT, SDL_BUTTON_LEFT,
         true},
        {"left press on the background, then a right drag", SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT,
         true},
        {"right held on the background, then a left drag", SDL_BUTTON_RIGHT, SDL_BUTTON_LEFT,
         false},
        {"left held on the background, then a right drag", SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT,
         false},
    };
    SPRITE* knob = widget(*bottom, "SLD_1_BASE");
    const int x = int(knob->x), y = int(knob->y);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_input_state();
        knob->set_position(float(x), float(y), 0.0f);
        bottom->handle_events();
        press(SDL_MOUSEBUTTONDOWN, c.first, 200, 3);
        if (c.release_first) press(SDL_MOUSEBUTTONUP, c.first, 200, 3);
        press(SDL_MOUSEBUTTONDOWN, c.then, x, y);
        motion(x + 40, y - 20);
        const bool left_drag = c.then == SDL_BUTTON_LEFT;
        EXPECT_EQ(int(knob->x) == x && int(knob->y) == y, left_drag);
        EXPECT_EQ(count(bottom, 0, SLD_UP), left_drag ? 20 : 0);
        EXPECT_EQ(count(bottom, 0, SLD_DOWN), 0);
        press(SDL_MOUSEBUTTONUP, c.then, x + 40, y - 20);
    }
}

TEST_F(PointerInput, KeysAndResizeRedrawNothing) {
    key(SDLK_F2);
    EXPECT_EQ(rec.dumps, 1);
    key(SDLK_F1);
    EXPECT_EQ(rec.full_screen, 1);
    key(SDLK_a);
    EXPECT_TRUE(changed_panels.empty());
    SDL_Event r{};
    r.type = SDL_VIDEORESIZE;
    r.resize.w = 640;
    r.resize.h = 0;
    send(r);
    EXPECT_EQ(rec.resizes, 1);
    EXPECT_TRUE(changed_panels.empty());
    EXPECT_EQ(rec.quit_status, -100);
    rec.resize_result = 0;
    send(r);
    EXPECT_EQ(rec.quit_status, 1);
    key(SDLK_ESCAPE);
    EXPECT_EQ(rec.quit_status, 0);
}

// Over no control (before the pointer first moves, off every band, on a background
// picture) a key, a wheel notch or a click reaches no panel: every character typed
// there once read a panel past the end of the list.
TEST_F(PointerInput, KeysWheelAndClicksOverNoControlReachNoPanel) {
    struct Place {
        const char* what;
        int x, y;  // -1: the pointer has not moved yet
    };
    const Place places[] = {{"start", -1, -1}, {"off every band", 200, 700}, {"title bar", 200, 3}};
    for (const Place& at : places) {
        SCOPED_TRACE(at.what);
        reset_input_state();
        if (at.x >= 0) motion(at.x, at.y);
        for (Uint16 ch = 1; ch < 256; ++ch) {
            for (SDLMod mod : {KMOD_NONE, KMOD_LSHIFT, KMOD_LCTRL}) {
                SDL_Event k{};
                k.type = SDL_KEYDOWN;
                k.key.keysym.unicode = ch;
                k.key.keysym.mod = mod;
                k.key.keysym.sym = (mod == KMOD_LCTRL && ch < 128)
                                       ? static_cast<SDLKey>(std::tolower(ch))
                                       : SDLK_UNKNOWN;
                if (k.key.keysym.sym == SDLK_ESCAPE || k.key.keysym.sym == SDLK_EQUALS ||
                    k.key.keysym.sym == SDLK_p || ch == '{' || ch == '}' || ch == '?')
                    continue;  // quit, Link, play, the master level and the key reference: keys
                               // of the window, not of a panel
                send(k);
                EXPECT_TRUE(changed_panels.empty()) << ch;
            }
        }
        for (Uint8 b : {Uint8(SDL_BUTTON_WHEELUP), Uint8(SDL_BUTTON_WHEELDOWN),
                        Uint8(SDL_BUTTON_LEFT), Uint8(SDL_BUTTON_RIGHT)}) {
            press(SDL_MOUSEBUTTONDOWN, b, at.x < 0 ? 0 : at.x, at.y < 0 ? 0 : at.y);
            press(SDL_MOUSEBUTTONUP, b, at.x < 0 ? 0 : at.x, at.y < 0 ? 0 : at.y);
            EXPECT_TRUE(changed_panels.empty());
        }
    }
    EXPECT_TRUE(top->events.empty());
    EXPECT_TRUE(bottom->events.empty());
}

SDL_Event notice(int code, const char* text) {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.user.code = code;
    auto* heap = static_cast<char*>(std::malloc(80));  // freed by the handler
    std::snprintf(heap, 80, "%s", text);
    e.user.data1 = heap;
    return e;
}

TEST_F(PointerInput, StepNoticesMarkPoweredPanelsOnly) {
    const std::string text = std::to_string(top->id.get()) + "_BEEP_3";
    top->Power = 0;
    send(notice(0, text.c_str()));
    EXPECT_TRUE(changed_panels.empty());
    top->Power = 1;
    send(notice(0, text.c_str()));
    EXPECT_EQ(changed_panels, std::vector<int>{1});
    EXPECT_TRUE(notice_taken);
    key(SDLK_a);
    EXPECT_FALSE(notice_taken);
}

TEST_F(PointerInput, PatternNoticesShowThePatternOnTheirPanel) {
    const std::string text = std::to_string(top->id.get()) + "_BEEP_12";
    send(notice(1, text.c_str()));
    EXPECT_EQ(changed_panels, std::vector<int>{1});
    EXPECT_STREQ(widget(*top, "BUTTON_PATTERN_5")->name, "BUTTON_PATTERN_ON");
    EXPECT_STREQ(widget(*top, "BUTTON_PATTERN_12")->name, "BUTTON_PATTERN_ON");
    const std::string wide = std::to_string(top->id.get()) + "_BEEP_123";
    send(notice(1, wide.c_str()));  // three digits read whole: bank 16, pattern 4
    EXPECT_STREQ(widget(*top, "BUTTON_PATTERN_4")->name, "BUTTON_PATTERN_ON");
    send(notice(1, "77_BEEP_1"));  // no such instrument: dropped, text still freed
    EXPECT_TRUE(changed_panels.empty());
    send(notice(1, "garbage"));
    EXPECT_TRUE(changed_panels.empty());
}

// While the name box is open, keys are typed into it and Escape closes it instead of
// quitting; a click inside it reaches no widget under it.
TEST_F(PointerInput, NameBoxTakesKeysAndItsClicks) {
    name_box().open(*top, DiskAction::Save);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_a;
    k.key.keysym.unicode = 'A';
    send(k);
    EXPECT_EQ(name_box().name(), "A");
    EXPECT_EQ(changed_panels, std::vector<int>{1});
    SPRITE* under = widget_under_pointer(panels, 40, 50);  // a step key below the box
    ASSERT_NE(under, nullptr);
    press(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 50);
    EXPECT_EQ(under->pressed, 0);
    EXPECT_TRUE(top->events.empty());
    press(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 40, 50);
    key(SDLK_F2);
    EXPECT_EQ(rec.dumps, 0);
    key(SDLK_ESCAPE);
    EXPECT_FALSE(name_box().is_open());
    EXPECT_EQ(rec.quit_status, -100);
    EXPECT_EQ(changed_panels, std::vector<int>{1});
    key(SDLK_ESCAPE);  // closed: Escape quits again
    EXPECT_EQ(rec.quit_status, 0);
}

TEST_F(PointerInput, CloseRequestEndsTheLoop) {
    SDL_Event q{};
    q.type = SDL_QUIT;
    send(q);
    EXPECT_TRUE(close_requested);
    EXPECT_TRUE(changed_panels.empty());
}

}  // namespace
