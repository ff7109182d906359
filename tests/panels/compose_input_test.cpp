// Writing music in the window: the wheel and a Shift drag move a note knob by semitones
// (a plain drag still by 1 Hz a pixel), a whole drag undoes at once, the pattern keys
// act on the panel under the pointer, and the drum keys show the pattern playing.
#include "engine/compose/automation_player.h"
#include "engine/compose/note_names.h"
#include "engine/compose/pattern_edits.h"
#include "engine/compose/step_attrs.h"
#include "engine/transport/play_state.h"
#include "gui/panels/bindings.h"
#include "gui/panels/osc_gui.h"
#include "gui/panels/panel_list.h"
#include "gui/panels/tb303_gui.h"
#include "gui/panels/tb808_gui.h"
#include "gui/shell/input.h"
#include "panel_fixture.h"
#include "rack/pattern_keys.h"

namespace {

using synth::note_hz;

class ComposeInput : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = input_actions;
        input_actions = {[](int) {}, [](int, int) {}, [](int) {}, [] {}, [](int, int) { return 1; },
                         [] {}};
        reset_input_state();
        SDL_SetModState(KMOD_NONE);
        panels = {&bass, &drums};
    }
    void TearDown() override {
        panels.clear();
        input_actions = saved;
        SDL_SetModState(KMOD_NONE);
    }
    static void send(Uint8 type, Uint8 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Uint16>(x);
            e.motion.y = static_cast<Uint16>(y);
        } else {
            e.button.button = which;
            e.button.x = static_cast<Uint16>(x);
            e.button.y = static_cast<Uint16>(y);
        }
        handle_event(e);
    }
    static void typed(int ch, SDLKey sym = SDLK_UNKNOWN, SDLMod mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.keysym.unicode = static_cast<Uint16>(ch);
        handle_event(e);
    }
    void handle() {
        bass.handle_events();
        drums.handle_events();
    }
    InputActions saved;
    // The panels read their scripts from the source tree: go there before building them.
    struct InSourceTree {
        InSourceTree() { EXPECT_EQ(chdir(SYNTH_SOURCE_DIR), 0); }
    } tree_;
    TB303_GUI bass{"303_1", 0, 0, 1};
    TB808_GUI drums{"808_1", 0, 125, 0};
};

TEST_F(ComposeInput, WheelAndShiftDragMoveByASemitone) {
    SPRITE* knob = widget(bass, "SLD_3_NOTE");
    const int x = int(knob->x), y = int(knob->y);
    struct Case {
        const char* gesture;
        float from, to;
    };
    const Case cases[] = {
        {"wheel up", 100.0f, note_hz(44)},  // off the grid: to the nearest note above
        {"wheel down", 100.0f, note_hz(43)},
        {"wheel up", 110.0f, note_hz(46)},
        {"shift drag up 9", 110.0f, note_hz(47)},  // two semitones, a pixel left over
        {"shift drag down 4", 110.0f, note_hz(44)},
        {"drag up 3", 110.0f, 113.0f},  // without Shift: 1 Hz a pixel, as ever
    };
    for (const Case& c : cases) {
        bass.cell(3) = c.from;
        const std::string g = c.gesture;
        if (g.rfind("wheel", 0) == 0) {
            const Uint8 b = g == "wheel up" ? SDL_BUTTON_WHEELUP : SDL_BUTTON_WHEELDOWN;
            send(SDL_MOUSEMOTION, 0, x, y);
            send(SDL_MOUSEBUTTONDOWN, b, x, y);
            send(SDL_MOUSEBUTTONUP, b, x, y);
        } else {
            SDL_SetModState(g.rfind("shift", 0) == 0 ? KMOD_LSHIFT : KMOD_NONE);
            const int pixels = std::stoi(g.substr(g.rfind(' ') + 1));
            const bool up = g.find(" up ") != std::string::npos;
            send(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
            send(SDL_MOUSEMOTION, 0, x, up ? y - pixels : y + pixels);
            send(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
            SDL_SetModState(KMOD_NONE);
        }
        handle();
        EXPECT_FLOAT_EQ(bass.cell(3), c.to) << c.gesture << " from " << c.from;
        EXPECT_EQ(knob->angle, trunc_to_int(c.to)) << c.gesture;
    }
    // The wheel over any other knob changes nothing; nor does it end a drag.
    SPRITE* volume = widget(bass, "SLD_1_BASE");
    const float level = bass.Volume;
    send(SDL_MOUSEMOTION, 0, int(volume->x), int(volume->y));
    send(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELUP, int(volume->x), int(volume->y));
    handle();
    EXPECT_EQ(bass.Volume.get(), level);
    send(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
    send(SDL_MOUSEBUTTONUP, SDL_BUTTON_WHEELUP, x, y);
    send(SDL_MOUSEMOTION, 0, x, y - 2);
    send(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
    handle();
    EXPECT_FLOAT_EQ(bass.cell(3), 115.0f);
}

TEST_F(ComposeInput, ADragUndoesAtOnceAndKeysActUnderThePointer) {
    SPRITE* knob = widget(bass, "SLD_0_NOTE");
    const int x = int(knob->x), y = int(knob->y);
    bass.cell(0) = 110.0f;
    bass.cell(1) = 220.0f;
    send(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
    for (int i = 0; i < 5; ++i) {
        send(SDL_MOUSEMOTION, 0, x, y - 2);
        handle();  // the main loop handles the queue after each event
    }
    send(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
    handle();
    EXPECT_EQ(bass.cell(0).get(), 120.0f);

    send(SDL_MOUSEMOTION, 0, x, y);
    typed(')');  // transpose the pattern under the pointer a semitone up
    EXPECT_FLOAT_EQ(bass.cell(1), note_hz(58));
    typed('B');
    EXPECT_EQ(bass.cell(1).get(), 220.0f);
    typed(0, SDLK_z, KMOD_LCTRL);  // Ctrl+Z: the whole drag
    EXPECT_EQ(bass.cell(0).get(), 110.0f);
    typed(0, SDLK_y, KMOD_LCTRL);
    EXPECT_EQ(bass.cell(0).get(), 120.0f);
}

TEST_F(ComposeInput, DrumKeysShowThePatternPlayingAfterAnyChange) {
    RecordingCanvas canvas;
    drums.Patterns[0][2] = 1;
    drums.Patterns[5][2] = 0;
    drums.Patterns[5][6] = 1;
    drums.refresh();
    SPRITE* key2 = widget(drums, "BUTTON_TOGGLE_SEQ_2");
    SPRITE* key6 = widget(drums, "BUTTON_TOGGLE_SEQ_6");
    EXPECT_STREQ(key2->name, STEP_ON);
    drums.Pattern = 5;  // the step clock took a queued pattern
    drums.refresh();
    EXPECT_STREQ(key2->name, STEP_OFF);
    EXPECT_STREQ(key6->name, STEP_ON);
    click(drums, key6);  // a lit key turns its hit off
    EXPECT_EQ(drums.Patterns[5][6].get(), 0);
    desk::pattern_edits().undo(drums);
    drums.refresh();
    EXPECT_STREQ(key6->name, STEP_ON);
}

// Insert and Delete lengthen and shorten the pattern of the panel under the pointer (its
// bank row alone), PageDown and PageUp turn the step keys' page; the drum's keys then show
// and write steps 9-16.
TEST_F(ComposeInput, EditingKeysSetTheLengthAndTurnTheStepKeysPage) {
    SPRITE* key = widget(drums, "BUTTON_TOGGLE_SEQ_1");
    send(SDL_MOUSEMOTION, 0, int(key->x), int(key->y));
    for (int n = 0; n < 9; ++n) typed(0, SDLK_INSERT);
    typed(0, SDLK_DELETE);
    EXPECT_EQ(drums.pattern_length(), 16);
    EXPECT_EQ(drums.Pattern_Lengths[0].get(), 16);
    EXPECT_EQ(drums.Pattern_Lengths[1].get(), 0);  // another row keeps the instrument's
    EXPECT_EQ(bass.pattern_length(), 16);          // the other panel is left alone
    EXPECT_EQ(bass.Pattern_Lengths[0].get(), 0);
    typed(0, SDLK_PAGEDOWN);
    EXPECT_EQ(desk::step_key_offset(drums, 8), 8);
    click(drums, key);
    EXPECT_EQ(drums.Patterns[0][9].get(), 1);
    EXPECT_EQ(drums.Patterns[0][1].get(), 0);
    typed(0, SDLK_PAGEUP);
    EXPECT_EQ(desk::step_key_offset(drums, 8), 0);
    drums.Patterns[0][9] = 0;
    drums.Pattern_Lengths[0] = 0;
}

// A bass line's step attributes in the window: Ctrl + a press on a note knob switches the
// step's accent (with Shift its slide, with Alt its tie) without turning the knob, the
// keys ' ~ _ do the same to the note knob under the pointer, undo takes each back, and
// the letters show under the knobs.
TEST_F(ComposeInput, CtrlClicksAndKeysSetStepAttributes) {
    struct Case {
        const char* knob;
        SDLMod mod;
        int step;
        int32_t bit;
    };
    const Case clicks[] = {
        {"SLD_3_NOTE", KMOD_LCTRL, 3, synth::kAccent},
        {"SLD_3_NOTE", SDLMod(KMOD_LCTRL | KMOD_LSHIFT), 3, synth::kSlide},
        {"SLD_12_NOTE", SDLMod(KMOD_LCTRL | KMOD_LALT), 12, synth::kTie},
    };
    bass.cell(3) = 110.0f;
    for (const Case& c : clicks) {
        SPRITE* knob = widget(bass, c.knob);
        SDL_SetModState(c.mod);
        send(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, int(knob->x), int(knob->y));
        send(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, int(knob->x), int(knob->y));
        handle();
        EXPECT_NE(bass.attrs(c.step) & c.bit, 0) << c.knob;
    }
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(bass.attrs(3).get(), synth::kAccent | synth::kSlide);
    EXPECT_EQ(bass.cell(3).get(), 110.0f) << "the knob did not turn";
    // A key over a knob: the accent of step 5 on, then off again by undo.
    SPRITE* five = widget(bass, "SLD_5_NOTE");
    send(SDL_MOUSEMOTION, 0, int(five->x), int(five->y));
    handle();
    typed('\'');
    EXPECT_EQ(bass.attrs(5).get(), synth::kAccent);
    typed('B');
    EXPECT_EQ(bass.attrs(5).get(), 0);
    typed('B');  // the Ctrl + Alt press
    EXPECT_EQ(bass.attrs(12).get(), 0);
    // The letters under the knobs not pointed at.
    RecordingCanvas canvas;
    bass.refresh();
    EXPECT_NE(canvas.find("AS."), nullptr);
}

// The OSC panel's note knobs take the same Ctrl-clicks, and show the letters too.
TEST_F(ComposeInput, OscNoteKnobsTakeStepAttributes) {
    OSC_GUI osc("OSC_1", 0, 250, 4);
    SPRITE* knob = widget(osc, "SLD_6_NOTE");
    SDL_SetModState(SDLMod(KMOD_LCTRL | KMOD_LSHIFT));
    click(osc, knob);
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(osc.Step_Attrs[6].get(), synth::kSlide);
    RecordingCanvas canvas;
    osc.refresh();
    EXPECT_NE(canvas.find(".S."), nullptr);
    ASSERT_TRUE(desk::pattern_edits().undo(osc));
    EXPECT_EQ(osc.Step_Attrs[6].get(), 0);
}

}  // namespace

// The automation keys act for the panel under the pointer (none over no panel): @ records
// a knob drag while the song plays; after ^, p clears the lane of the panel's parameter
// last moved, i the panel's lanes, s the section's, u undoes each clear, and any other key
// (here p, otherwise play / stop) does nothing else.
TEST_F(ComposeInput, AutomationKeysActForThePanelUnderThePointer) {
    SPRITE* knob = widget(bass, "SLD_1_BASE");
    bass.id = 0;  // a rack's ids: the panels of earlier tests counted on past the lanes' ids
    drums.id = 1;
    desk::automation::set_rack({&bass, &drums});
    desk::automation::replace({});
    desk::set_play_state(desk::PlayState::Playing);
    const synth::LaneKey volume{0, bass.id.get(), "Volume"};
    const synth::LaneKey drum_volume{0, drums.id.get(), "Volume"};
    const int x = int(knob->x), y = int(knob->y);
    send(SDL_MOUSEMOTION, 0, 400, 500);  // over no panel
    typed('@');
    EXPECT_FALSE(desk::automation::recording());
    send(SDL_MOUSEMOTION, 0, x, y);
    typed('@');
    ASSERT_TRUE(desk::automation::recording());
    send(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
    send(SDL_MOUSEMOTION, 0, x, y - 3);
    send(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
    handle();
    EXPECT_STREQ(desk::automation::last_moved(bass), "Volume");
    static uint8_t block[1024];
    bass.callback(nullptr, block, sizeof block, nullptr);  // the audio thread stamps the move
    desk::automation::pump();
    send(SDL_MOUSEMOTION, 0, x, y);
    typed('@');
    EXPECT_FALSE(desk::automation::recording());
    ASSERT_NE(desk::automation::lanes().lane(volume), nullptr);
    synth::Automation two = desk::automation::lanes();
    two.set_lane(drum_volume, {{0, 0.25f}});
    desk::automation::replace(two);
    const struct {
        int key;
        bool bass_kept, drum_kept;
    } steps[] = {{'p', false, true},  {'u', true, true}, {'i', false, true}, {'u', true, true},
                 {'s', false, false}, {'u', true, true}, {'x', true, true}};
    const desk::PlayState before = desk::play_state();
    for (const auto& s : steps) {
        typed('^');
        typed(s.key, s.key == 'p' ? SDLK_p : SDLK_UNKNOWN);
        const synth::Automation now = desk::automation::lanes();
        EXPECT_EQ(now.lane(volume) != nullptr, s.bass_kept) << char(s.key);
        EXPECT_EQ(now.lane(drum_volume) != nullptr, s.drum_kept) << char(s.key);
    }
    EXPECT_EQ(desk::play_state(), before) << "p after ^ is the choice, not play / stop";
    EXPECT_EQ(desk::take_play_request(), desk::PlayRequest::None);
    desk::automation::replace({});
    desk::automation::set_rack({});
}
