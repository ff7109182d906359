// handle_events of every panel kind on queues of PANEL_EVENT records: the common
// switches, knobs and pattern buttons, and each panel's own controls.
#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/compose/pattern_edits.h"
#include "engine/transport/tempo.h"
#include "engine/voices/drum_velocity.h"
#include "gui/panels/name_box.h"
#include "gui/panels/osc_gui.h"
#include "gui/panels/tb303_gui.h"
#include "gui/panels/tb808_gui.h"
#include "panel_fixture.h"
#include "rack/pattern_keys.h"

namespace {

class PanelEvents : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        enter_source_tree();
        drums = new TB808_GUI("303_1", 0, 0, 0);
        bass = new TB303_GUI("808_1", 0, 125, 1);
        osc = new OSC_GUI("OSC_1", 0, 250, 4);
    }
    static void TearDownTestSuite() {
        delete drums;
        delete bass;
        delete osc;
    }
    static TB808_GUI* drums;
    static TB303_GUI* bass;
    static OSC_GUI* osc;
};
TB808_GUI* PanelEvents::drums = nullptr;
TB303_GUI* PanelEvents::bass = nullptr;
OSC_GUI* PanelEvents::osc = nullptr;

// One drag on the bass panel: `pixels` events named `event` go to the widget `item`, taking
// `field` from `start` to `expected`. `angle` is the whole-number angle the knob must show
// afterwards.
struct KnobCase {
    const char* item;
    const char* event;
    int pixels;
    synth::sreal desk::INSTRUMENT::*field;
    float start, expected;
    int angle;
};

// For these knobs SLD_DOWN raises the value and SLD_UP lowers it. The volume angle is value * 360
// - 45, truncated: 0.48 gives 127.8, shown as 127. Five steps up from 0.5 end just below 0.55, so
// the angle is 152 where an exact 0.55 would give 153.
TEST_F(PanelEvents, CommonKnobsStepTheInstrumentAndTurn) {
    const KnobCase cases[] = {
        {"SLD_1_BASE", SLD_DOWN, 5, &desk::INSTRUMENT::Volume, 0.5f, 0.54999995f, 152},
        {"SLD_1_BASE", SLD_DOWN, 1, &desk::INSTRUMENT::Volume, 1.0f, 1.0f, 315},  // stops at 1
        {"SLD_1_BASE", SLD_UP, 2, &desk::INSTRUMENT::Volume, 0.5f, 0.48f, 127},
        {"SLD_2_BASE", SLD_DOWN, 2, &desk::INSTRUMENT::Filter_Level, 1.0f, 3.0f, 9},
        {"SLD_4_BASE", SLD_UP, 1, &desk::INSTRUMENT::Enveloppe_Level, 1.0f, 0.9f, 279},
        {"SLD_6_BASE", SLD_DOWN, 1, &desk::INSTRUMENT::DISTORT_PARAM_1, 1.0f, 1.1f, 10},
        {"SLD_7_BASE", SLD_DOWN, 1, &desk::INSTRUMENT::DISTORT_PARAM_2, 0.1f, 1.1f, -39},
        {"SLD_NOISE_2", SLD_UP, 3, &desk::INSTRUMENT::NOISE_PARAM_2, 10000.0f, 9970.0f, 9970},
        {"SLD_LFO_3", SLD_DOWN, 1, &desk::INSTRUMENT::LFO_PARAM_3, 1.0f, 1.01f, 1},
    };
    for (const KnobCase& c : cases) {
        SCOPED_TRACE(c.item);
        bass->*c.field = c.start;
        SPRITE* w = widget(*bass, c.item);
        drag(*bass, w, c.event, c.pixels);
        // Equal within rounding; the angle, truncated, tells 0.54999995 from 0.55.
        EXPECT_FLOAT_EQ(bass->*c.field, c.expected);
        EXPECT_EQ(w->angle, c.angle);
        EXPECT_TRUE(bass->events.empty());
    }
}

// The cut-off runs against the knobs in the table above: SLD_DOWN lowers it, here by 100 for one
// pixel.
TEST_F(PanelEvents, CutOffKnobLowersWhenDraggedDown) {
    bass->Filter_HiCutOff = 1200;
    SPRITE* w = widget(*bass, "SLD_3_BASE");
    drag(*bass, w, SLD_DOWN, 1);
    EXPECT_EQ(bass->Filter_HiCutOff, 1100);
    EXPECT_EQ(w->angle, -23);
}

TEST_F(PanelEvents, HoverThenKnobStepsInPostingOrder) {
    osc->LFO_PARAM_2 = 3.0f;
    SPRITE* w = widget(*osc, "SLD_LFO_2");
    const int before = w->angle;
    // Only queued, so the value checked next is still 3.0. The drag then adds its three steps
    // behind it, and hover and steps are handled together, oldest first: 3.0 - 3 * 0.01 = 2.97.
    osc->post_event(named(w, TOUCH_IN));
    EXPECT_EQ(osc->LFO_PARAM_2, 3.0f);
    drag(*osc, w, SLD_UP, 3);
    EXPECT_EQ(w->hover, 1);
    EXPECT_FLOAT_EQ(osc->LFO_PARAM_2, 2.97f);
    EXPECT_NE(w->angle, before);
    drag(*osc, w, TOUCH_OUT, 1);
    EXPECT_EQ(w->hover, 0);
}

TEST_F(PanelEvents, CommonSwitchesToggleAndShowTheirState) {
    const struct {
        const char* item;
        synth::sint desk::INSTRUMENT::*field;
    } switches[] = {
        {"BUTTON_TOGGLE_POWER", &desk::INSTRUMENT::Power},
        {"BUTTON_TOGGLE_FILTER", &desk::INSTRUMENT::Filter},
        {"BUTTON_TOGGLE_ENVELOPPE", &desk::INSTRUMENT::Enveloppe},
        {"BUTTON_TOGGLE_DISTORT", &desk::INSTRUMENT::Distort},
        {"BUTTON_TOGGLE_NOISE", &desk::INSTRUMENT::Noise},
        {"BUTTON_TOGGLE_LFO", &desk::INSTRUMENT::LFO},
    };
    for (auto& s : switches) {
        SCOPED_TRACE(s.item);
        drums->*s.field = 0;
        SPRITE* w = widget(*drums, s.item);
        click(*drums, w);
        EXPECT_EQ(drums->*s.field, 1);
        EXPECT_STREQ(w->name, "CHK_2_ON");
        click(*drums, w);
        EXPECT_EQ(drums->*s.field, 0);
        EXPECT_STREQ(w->name, "CHK_2_OFF");
    }
}

// A switch acts on the release. The press is still taken off the queue, so it cannot take effect
// later.
TEST_F(PanelEvents, ButtonDownAloneChangesNothing) {
    drums->Distort = 0;
    SPRITE* w = widget(*drums, "BUTTON_TOGGLE_DISTORT");
    drums->post_event(button(w, SDL_MOUSEBUTTONDOWN));
    drums->handle_events();
    EXPECT_EQ(drums->Distort, 0);
    EXPECT_TRUE(drums->events.empty());
}

// The requested pattern plays from the next bar line on, from its first step (with Shift
// held, from the next step); pattern 1 of bank A (pattern 0) and bank A itself included.
TEST_F(PanelEvents, PatternAndBankButtonsRequestPatterns) {
    const struct {
        const char* item;
        int playing, requested;
    } cases[] = {
        {"BUTTON_PATTERN_3", 10, 10}, {"BUTTON_PATTERN_3", 3, 2},  {"BUTTON_PATTERN_8", 17, 23},
        {"BUTTON_PATTERN_13", 3, 16}, {"BUTTON_PATTERN_11", 9, 0}, {"BUTTON_PATTERN_1", 2, 0},
    };
    int16_t frame[2];
    for (const bool shift : {false, true}) {
        SDL_SetModState(shift ? KMOD_LSHIFT : KMOD_NONE);
        for (auto& c : cases) {
            SCOPED_TRACE(std::string(c.item) + (shift ? " with Shift" : ""));
            bass->Pattern = c.playing;
            bass->Next_Pattern = 0;
            bass->Step = 5;
            bass->set_bar_step(5);
            click(*bass, widget(*bass, c.item));
            bass->Step_Sample = static_cast<int>(bass->NoteDur);  // the next frame ends the step
            bass->callback(nullptr, frame, sizeof frame, nullptr);
            EXPECT_EQ(bass->Pattern, shift ? c.requested : c.playing) << "at the next step";
            if (shift) continue;
            bass->set_bar_step(synth::kStepsPerBar - 1);  // the next step ends the bar
            bass->Step_Sample = static_cast<int>(bass->NoteDur);
            bass->callback(nullptr, frame, sizeof frame, nullptr);
            EXPECT_EQ(bass->Pattern, c.requested) << "at the bar line";
            EXPECT_EQ(bass->Step, 0);
        }
    }
    SDL_SetModState(KMOD_NONE);
    bass->Pattern = 0;
}

TEST_F(PanelEvents, OscSwitchesTypesAndKnobs) {
    // The last type, so the click has to wrap round to 1.
    osc->OSC2_TYPE = 3;
    click(*osc, widget(*osc, "BUTTON_TOGGLE_OSC_2_TYPE"));
    EXPECT_EQ(osc->OSC2_TYPE, 1);
    EXPECT_EQ(osc->OSC1_Toggle, 1);  // a type button is no switch

    osc->OSC3_Toggle = 0;
    SPRITE* sw = widget(*osc, "BUTTON_TOGGLE_OSC3");
    click(*osc, sw);
    EXPECT_EQ(osc->OSC3_Toggle, 1);
    EXPECT_STREQ(sw->name, "CHK_2_ON");
    click(*osc, sw);
    EXPECT_EQ(osc->OSC3_Toggle, 0);
    EXPECT_STREQ(sw->name, "CHK_2_OFF");

    // Note knobs follow the pointer: SLD_UP raises the note by 1 per pixel, the opposite of the
    // common knobs.
    const float note = osc->Notes[2];
    SPRITE* n = widget(*osc, "SLD_2_NOTE");
    drag(*osc, n, SLD_UP, 10);
    EXPECT_EQ(float(osc->Notes[2]), note + 10.0f);
    EXPECT_EQ(n->angle, trunc_to_int(osc->Notes[2]));

    SPRITE* f = widget(*osc, "SLD_OSC1_FACTOR");
    const int angle = f->angle;
    // Hover notices reach the same knob handler as drag steps, so they must not turn the knob.
    drag(*osc, f, TOUCH_IN, 1);
    EXPECT_EQ(f->angle, angle);
    drag(*osc, f, SLD_DOWN, 2);
    EXPECT_FLOAT_EQ(osc->OSC1_FACTOR, 1.02f);  // 1.0199999809, shown as 1.0199999
    EXPECT_EQ(f->angle, 3);

    SPRITE* o = widget(*osc, "SLD_OSC1_OFFSET");
    drag(*osc, o, SLD_DOWN, 4);
    EXPECT_FLOAT_EQ(osc->OSC1_OFFSET, 0.12f);
    // The angle is 200 times the offset: 0.12 gives 24.
    EXPECT_EQ(o->angle, 24);
}

TEST_F(PanelEvents, DrumStepKeysAndKnobs) {
    drums->Pattern = 5;
    drums->Patterns[5][3] = 0;
    // The number in a step key's name is the step index itself, counted from 0, unlike the pattern
    // buttons, which count from 1.
    SPRITE* key = widget(*drums, "BUTTON_TOGGLE_SEQ_3");
    click(*drums, key);
    EXPECT_EQ(drums->Patterns[5][3], 1);
    EXPECT_STREQ(key->name, "CHK_1_ON");
    click(*drums, key);
    EXPECT_EQ(drums->Patterns[5][3], 0);
    EXPECT_STREQ(key->name, "CHK_1_OFF");
    drums->Pattern = 0;

    SPRITE* p1 = widget(*drums, "SLD_PARAM1");
    drag(*drums, p1, SLD_DOWN, 1);
    EXPECT_EQ(drums->DRUM_FACTOR_1, 1600);
    EXPECT_EQ(p1->angle, 16);
    SPRITE* p2 = widget(*drums, "SLD_PARAM2");
    drag(*drums, p2, SLD_DOWN, 2);
    EXPECT_FLOAT_EQ(drums->DRUM_FACTOR_2, 0.9994f);
    EXPECT_EQ(p2->angle, 999);
    SPRITE* p4 = widget(*drums, "SLD_PARAM4");
    drag(*drums, p4, SLD_UP, 3);
    // Compared exactly, since three steps of 0.1 down from 1.0 end just under 0.7. Ten times that
    // truncates to an angle of 6, not 7.
    EXPECT_EQ(float(drums->DRUM_FACTOR_4), 0.69999993f);
    EXPECT_EQ(p4->angle, 6);
}

// Shift and a click step a step's velocity round (the undo takes each back), the page key
// (PageDown) moves the eight keys to steps 9-16 of a 16-step pattern, and the panel marks each
// step that is not a plain hit under its key and says which steps the keys show.
TEST_F(PanelEvents, DrumStepKeysPageAndVelocities) {
    drums->Pattern = 7;
    drums->Pattern_Lengths[7] = 16;
    SPRITE* key = widget(*drums, "BUTTON_TOGGLE_SEQ_2");
    SDL_SetModState(KMOD_LSHIFT);
    click(*drums, key);
    EXPECT_EQ(drums->Velocities[7][2], synth::kVelocityAccent);
    click(*drums, key);
    EXPECT_EQ(drums->Velocities[7][2], synth::kVelocitySoft);
    EXPECT_EQ(drums->Patterns[7][2], 0);  // the hit itself is left alone
    EXPECT_TRUE(desk::pattern_edits().undo(*drums));
    EXPECT_EQ(drums->Velocities[7][2], synth::kVelocityAccent);
    SDL_SetModState(KMOD_NONE);
    ASSERT_TRUE(desk::apply_step_key(*drums, desk::StepKey::NextPage));
    click(*drums, key);
    EXPECT_EQ(drums->Patterns[7][10], 1);
    EXPECT_EQ(drums->Patterns[7][2], 0);
    // A text under the key: its velocity mark.
    const auto mark_under = [key](const RecordingCanvas& canvas) {
        for (const Drawn& d : canvas.drawn)
            if (d.x == key->x - 2.0f && d.what.size() == 1) return d.what;
        return std::string();
    };
    {
        RecordingCanvas canvas;
        drums->refresh();
        EXPECT_NE(canvas.find("STEPS 9-16 OF 16"), nullptr);
        EXPECT_EQ(mark_under(canvas), "");  // step 3's mark is on the other page
    }
    ASSERT_TRUE(desk::apply_step_key(*drums, desk::StepKey::NextPage));  // back to steps 1-8
    {
        RecordingCanvas canvas;
        drums->refresh();
        EXPECT_NE(canvas.find("STEPS 1-8 OF 16"), nullptr);
        EXPECT_EQ(mark_under(canvas), "A");
    }
    drums->Velocities[7][2] = 0;
    drums->Patterns[7][10] = 0;
    drums->Pattern_Lengths[7] = 0;
    drums->Pattern = 0;
}

TEST_F(PanelEvents, BassWaveformNotesParametersAndDisk) {
    bass->OSC_TYPE = 1;
    SPRITE* display = widget(*bass, "DISP_WAVE");
    // The display and the type button step the same field, and both must update the display's
    // picture. Two clicks go from 1 to 3, and the button then wraps to 1.
    click(*bass, display);
    click(*bass, display);
    EXPECT_EQ(bass->OSC_TYPE, 3);
    EXPECT_STREQ(display->name, "DISP_TRI");
    click(*bass, widget(*bass, "BUTTON_TOGGLE_OSC_TYPE"));
    EXPECT_EQ(bass->OSC_TYPE, 1);
    EXPECT_STREQ(display->name, "DISP_SIN");

    bass->Pattern = 4;
    // The note knob edits the playing pattern's own step, so Pattern is set before the drag.
    bass->Patterns[4][12] = 220.0f;
    SPRITE* note = widget(*bass, "SLD_12_NOTE");
    drag(*bass, note, SLD_DOWN, 3);
    EXPECT_EQ(float(bass->Patterns[4][12]), 217.0f);
    EXPECT_EQ(note->angle, 217);
    bass->Pattern = 0;

    SPRITE* p1 = widget(*bass, "SLD_PARAM1");
    // SLD_DOWN lowers this one, by 0.01 per pixel, and the angle is the value times 100.
    drag(*bass, p1, SLD_DOWN, 3);
    EXPECT_FLOAT_EQ(bass->PARAM_1, 0.97f);
    EXPECT_EQ(p1->angle, 97);
    SPRITE* p2 = widget(*bass, "SLD_PARAM2");
    const int angle = p2->angle;
    drag(*bass, p2, TOUCH_IN, 1);
    drag(*bass, p2, TOUCH_OUT, 1);
    EXPECT_EQ(bass->PARAM_2, 1.0f);
    EXPECT_EQ(p2->angle, angle);

    for (const char* disk : {"BUTTON_DISK_SAVE", "BUTTON_DISK_LOAD"}) {
        click(*bass, widget(*bass, disk));
        EXPECT_EQ(name_box().owner(), static_cast<INSTRUMENT_GUI*>(bass)) << disk;
        // Closed each time because an open box makes other panels' disk buttons wait, and because
        // the next pass must open it anew for the owner check to mean anything.
        name_box().close();
    }
    // Still the type set by the last waveform click: the disk buttons must not step the waveform.
    EXPECT_EQ(bass->OSC_TYPE, 1);
}

}  // namespace
