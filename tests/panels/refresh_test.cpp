// refresh through a recording canvas: the picture pass, the label pass's positions and
// fonts, readouts of held knobs, the pattern counter, show_step and show_pattern, and
// the three layout scripts (every control the panels react to, every label link valid).
#include <cstring>
#include <memory>
#include <set>

#include "engine/transport/play_state.h"
#include "gui/panels/osc_gui.h"
#include "gui/panels/silent_controls.h"
#include "gui/panels/tb303_gui.h"
#include "gui/panels/tb808_gui.h"
#include "gui/toolkit/layout.h"
#include "panel_fixture.h"
#include "rack/midi/recording.h"

namespace {

// A panel without a script, filled by the test.
class BarePanel : public INSTRUMENT_GUI, public desk::TB808 {
  public:
    BarePanel(int x, int y) : INSTRUMENT_GUI("BARE", x, y, 9) {}
    SPRITE* add(const char* name, int dx, int dy, int w = 10, int h = 10) {
        LayoutTarget t{kind_name, x, y, &widgets};
        const std::string instance = std::string(name) + "_INSTRUMENT_" + std::to_string(id.get());
        return instantiate(t, instance.c_str(), "PIC", "NONE", int(x) + dx, int(y) + dy, w, h, 0);
    }
};

// A readout is printed centred under its control, on a plate drawn after every label (so
// no label text covers it), in large_font while held and small_font on hover.
void expect_readout(const RecordingCanvas& canvas, const SPRITE& control, const char* text,
                    FontSize font) {
    SCOPED_TRACE(text);
    const Drawn* shown = canvas.find(text);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->font, font);
    EXPECT_LT(shown->x, control.x);
    EXPECT_GT(shown->x + 2 * (control.x - shown->x), control.x);    // centred: ends past the middle
    EXPECT_LT(shown->y, WINDOW_ROWS - control.y - control.height);  // below the picture
    EXPECT_GT(shown->y, WINDOW_ROWS - control.y - control.height - 30);
    const size_t at = static_cast<size_t>(shown - canvas.drawn.data());
    ASSERT_GT(at, 0u);
    EXPECT_EQ(canvas.drawn[at - 1].what, "picture READOUT_PLATE");  // its plate, just before it
}

TEST(PanelRefresh, FreeAndLinkedLabelsArePlacedFromTheirScriptOffsets) {
    RecordingCanvas canvas;
    BarePanel p(0, 125);
    SPRITE* knob = p.add("SLD_1_BASE", 100, 40);
    p.add("LABEL_1;Tempo;;;", 10, 20, 0, 0);
    p.add("LABEL_2;Volume;SLD_1_BASE;;", -12, 24, 0, 0);
    p.add("LABEL_3;Hint;SLD_1_BASE;1;", 5, -9, 0, 0);
    p.refresh();

    const Drawn* free_label = canvas.find("Tempo");
    ASSERT_NE(free_label, nullptr);
    EXPECT_EQ(free_label->x, 10);
    EXPECT_EQ(free_label->y, 473);  // 618 - 145
    EXPECT_EQ(free_label->font, FontSize::Small);

    const Drawn* linked = canvas.find("Volume");
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->x, 100 - 12);
    EXPECT_EQ(linked->y, 625 - 165 - 24);
    EXPECT_EQ(linked->font, FontSize::Small);
    EXPECT_EQ(canvas.find("Hint"), nullptr);  // hover-only label, pointer elsewhere
    EXPECT_EQ(canvas.find("picture " + item(p, "LABEL_1;Tempo;;;")), nullptr);  // never a picture

    // The label follows its widget, in large_font while the widget is held; the hover
    // label shows while the pointer is over it.
    canvas.drawn.clear();
    knob->set_position(300, 200, 0);
    knob->pressed = 1;
    knob->hover = 1;
    p.refresh();
    linked = canvas.find("Volume");
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->x, 300 - 12);
    EXPECT_EQ(linked->y, 625 - 200 - 24);
    EXPECT_EQ(linked->font, FontSize::Large);
    const Drawn* hint = canvas.find("Hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->x, 305);
    EXPECT_EQ(hint->font, FontSize::Small);
}

TEST(PanelRefresh, HeldWidgetIsDrawnLargerAndKeepsItsSize) {
    RecordingCanvas canvas;
    BarePanel p(0, 0);
    SPRITE* knob = p.add("SLD_3_BASE", 100, 40, 16, 12);
    p.add("SLD_2_BASE", 200, 40, 16, 12);
    knob->pressed = 1;
    p.Filter_HiCutOff = 1200;
    p.refresh();
    const Drawn* held = canvas.find("picture " + item(p, "SLD_3_BASE"));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->width, 24);
    EXPECT_EQ(held->height, 18);
    EXPECT_EQ(knob->width, 16);
    EXPECT_EQ(knob->height, 12);
    expect_readout(canvas, *knob, "1200", FontSize::Large);
    EXPECT_EQ(canvas.colours.front(), 0xFFFFFF);
    // Pictures go last widget first, so the first of the script ends on top.
    EXPECT_EQ(canvas.drawn[0].what, "picture " + item(p, "SLD_2_BASE"));

    canvas.drawn.clear();
    knob->pressed = 0;
    p.refresh();
    EXPECT_EQ(canvas.find("1200"), nullptr);
}

TEST(PanelRefresh, LabelLinkedToAMissingWidgetEndsTheProgram) {
    RecordingCanvas canvas;
    BarePanel p(0, 0);
    p.add("LABEL_X;Gone;SLD_9_BASE;;", 0, 0, 0, 0);
    // The message goes to standard output: send it where the death test reads.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            p.refresh();
        },
        ::testing::ExitedWithCode(255),
        "Your RC failed \nLine \\[LABEL_X;Gone;SLD_9_BASE;;_INSTRUMENT_[0-9]+\\] Linked to "
        "\\[SLD_9_BASE\\]\n "
        "SLD_9_BASE Doesn't seem to exist");
}

TEST(PanelRefresh, StepAndPatternLightsAndCounter) {
    RecordingCanvas canvas;
    BarePanel p(0, 0);
    for (int n = 1; n <= 16; ++n)
        p.add(("BUTTON_ACT_NOTE_" + std::to_string(n)).c_str(), 10 * n, 10);
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14})
        p.add(("BUTTON_PATTERN_" + std::to_string(n)).c_str(), 10 * n, 60);
    p.Step = 4;  // the fifth step: light 5
    p.Pattern = 10;
    p.Pattern_Count = 22;
    p.refresh();
    const Drawn* counter = canvas.find(" 11/ 22");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->x, 40 + 20);
    EXPECT_EQ(counter->y, 625 - 60 - 5);
    for (int n = 1; n <= 16; ++n)
        EXPECT_STREQ(widget(p, ("BUTTON_ACT_NOTE_" + std::to_string(n)).c_str())->name,
                     n == 5 ? "CHK_1_OFF" : "CHK_1_ON");
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14})
        EXPECT_STREQ(widget(p, ("BUTTON_PATTERN_" + std::to_string(n)).c_str())->name,
                     (n == 3 || n == 12) ? "BUTTON_PATTERN_ON" : "BUTTON_PATTERN_OFF");

    for (int step : {0, 17}) {
        p.show_step(step);
        for (int n = 1; n <= 16; ++n)
            EXPECT_STREQ(widget(p, ("BUTTON_ACT_NOTE_" + std::to_string(n)).c_str())->name,
                         "CHK_1_ON");
    }
    p.show_pattern(0);
    EXPECT_STREQ(widget(p, "BUTTON_PATTERN_1")->name, "BUTTON_PATTERN_ON");
    EXPECT_STREQ(widget(p, "BUTTON_PATTERN_11")->name, "BUTTON_PATTERN_ON");
    EXPECT_STREQ(widget(p, "BUTTON_PATTERN_12")->name, "BUTTON_PATTERN_OFF");
}

// In step entry (armed, the rack stopped) the lights show the step the next note fills,
// not the step the stopped rack holds; playing, the step playing again.
TEST(PanelRefresh, StepEntryLightsTheEntryStep) {
    RecordingCanvas canvas;
    BarePanel p(0, 0);
    for (int n = 1; n <= 16; ++n)
        p.add(("BUTTON_ACT_NOTE_" + std::to_string(n)).c_str(), 10 * n, 10);
    const auto dark = [&p] {
        int lit = 0;
        for (int n = 1; n <= 16; ++n)
            if (std::strcmp(widget(p, ("BUTTON_ACT_NOTE_" + std::to_string(n)).c_str())->name,
                            "CHK_1_OFF") == 0)
                lit = lit == 0 ? n : -1;
        return lit;
    };
    p.Step = 4;
    desk::set_play_state(desk::PlayState::Stopped);
    desk::set_record_armed(p, true);
    desk::enter_rest(p);
    desk::enter_rest(p);  // the entry moves on to the third step
    p.refresh();
    EXPECT_EQ(dark(), 3);
    desk::set_play_state(desk::PlayState::Playing);
    p.refresh();
    EXPECT_EQ(dark(), 5);
    desk::set_record_armed(p, false);
    desk::set_play_state(desk::PlayState::Stopped);
    p.refresh();
    EXPECT_EQ(dark(), 5);  // not armed: the step the rack holds
    desk::set_play_state(desk::PlayState::Playing);
}

// The controls a voice does not hear are drawn dimmed with their labels: the drum's
// envelope, noise and LFO, the OSC's noise and pattern keys; every other control, and
// every control of the bass line, in white.
TEST(PanelRefresh, ControlsTheVoiceDoesNotHearAreDimmed) {
    enter_source_tree();
    std::vector<std::string> osc = {"BUTTON_TOGGLE_NOISE", "SLD_NOISE_1", "SLD_NOISE_2",
                                    "SLD_NOISE_3"};
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14})
        osc.push_back("BUTTON_PATTERN_" + std::to_string(n));
    struct Case {
        std::unique_ptr<INSTRUMENT_GUI> panel;
        std::set<std::string> dimmed;  // item names
    };
    Case cases[4];
    cases[0] = {
        std::make_unique<TB808_GUI>("303_1", 0, 0, 0),
        {"BUTTON_TOGGLE_ENVELOPPE", "SLD_4_BASE", "BUTTON_TOGGLE_NOISE", "SLD_NOISE_1",
         "SLD_NOISE_2", "SLD_NOISE_3", "BUTTON_TOGGLE_LFO", "SLD_LFO_1", "SLD_LFO_2", "SLD_LFO_3"}};
    cases[1] = {std::make_unique<OSC_GUI>("OSC_1", 0, 250, 4), {osc.begin(), osc.end()}};
    cases[2] = {std::make_unique<TB303_GUI>("808_1", 0, 125, 1), {}};
    // A drum with its noise mixed in hears the noise switch, level and range.
    auto mixed = std::make_unique<TB808_GUI>("303_2", 0, 500, 5);
    mixed->DRUM_NOISE = 0.5f;
    cases[3] = {std::move(mixed),
                {"BUTTON_TOGGLE_ENVELOPPE", "SLD_4_BASE", "SLD_NOISE_3", "BUTTON_TOGGLE_LFO",
                 "SLD_LFO_1", "SLD_LFO_2", "SLD_LFO_3"}};
    constexpr int dim = kDimmed * 65536 + kDimmed * 256 + kDimmed;
    for (Case& c : cases) {
        SCOPED_TRACE(c.panel->kind_name);
        RecordingCanvas canvas;
        c.panel->refresh();
        std::set<std::string> seen;
        for (const Drawn& d : canvas.drawn) {
            if (d.what.rfind("picture ", 0) != 0) continue;
            const std::string item = d.what.substr(8, d.what.find("_INSTRUMENT_") - 8);
            EXPECT_EQ(d.colour == dim, c.dimmed.count(item) == 1) << item;
            if (d.colour == dim) seen.insert(item);
        }
        EXPECT_EQ(seen, c.dimmed);
        // A dimmed control's label is dimmed with it; the volume's is not.
        const Drawn* volume = canvas.find("VOLUME");
        ASSERT_NE(volume, nullptr);
        EXPECT_EQ(volume->colour, 0xFFFFFF);
        const Drawn* noise = canvas.find("NOISE");
        if (c.dimmed.empty()) continue;
        ASSERT_NE(noise, nullptr);
        EXPECT_EQ(noise->colour, c.dimmed.count("BUTTON_TOGGLE_NOISE") == 1 ? dim : 0xFFFFFF);
    }
}

TEST(PanelRefresh, PanelReadouts) {
    enter_source_tree();
    RecordingCanvas canvas;
    TB303_GUI bass("808_1", 0, 125, 1);
    SPRITE* note = widget(bass, "SLD_5_NOTE");
    bass.Patterns[0][5] = 110.0f;
    bass.refresh();
    EXPECT_EQ(canvas.find("A2 110.0"), nullptr);
    EXPECT_EQ(widget(bass, "SLD_9_NOTE")->angle, trunc_to_int(bass.Patterns[0][9]));
    note->hover = 1;
    bass.refresh();
    expect_readout(canvas, *note, "A2 110.0", FontSize::Small);  // the note's name and Hz

    OSC_GUI osc("OSC_1", 0, 250, 4);
    osc.Notes[0] = 81.758f;
    canvas.drawn.clear();
    osc.refresh();
    SPRITE* n0 = widget(osc, "SLD_0_NOTE");
    // Always shown: the nearest note's name over the frequency, each centred under the knob.
    const Drawn* name = canvas.find("E2");
    const Drawn* value = canvas.find("81.8");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->font, FontSize::Small);
    EXPECT_EQ(name->x, n0->x - 4);
    EXPECT_EQ(value->x, n0->x - 8);
    EXPECT_GT(name->y, value->y);
    EXPECT_LT(name->y, WINDOW_ROWS - n0->y);
    n0->pressed = 1;
    canvas.drawn.clear();
    osc.refresh();
    expect_readout(canvas, *n0, "E2 81.8", FontSize::Large);

    TB808_GUI drums("303_1", 0, 0, 0);
    widget(drums, "SLD_PARAM2")->pressed = 1;
    drums.DRUM_FACTOR_2 = 0.9994f;
    canvas.drawn.clear();
    drums.refresh();
    expect_readout(canvas, *widget(drums, "SLD_PARAM2"), "0.9994", FontSize::Large);

    SPRITE* volume = widget(drums, "SLD_1_BASE");  // the value also shows on hover
    volume->hover = 1;
    canvas.drawn.clear();
    drums.refresh();
    expect_readout(canvas, *volume, "0.50", FontSize::Small);
    volume->hover = 0;
    canvas.drawn.clear();
    drums.refresh();
    EXPECT_EQ(canvas.find("0.50"), nullptr);
}

// Every control the panels react to is in its script, and a refresh of each panel
// (which checks every label link) finishes.
TEST(PanelLayouts, ScriptsHoldEveryControl) {
    enter_source_tree();
    RecordingCanvas canvas;
    const char* common[] = {"BUTTON_TOGGLE_POWER",
                            "BUTTON_TOGGLE_FILTER",
                            "BUTTON_TOGGLE_ENVELOPPE",
                            "BUTTON_TOGGLE_DISTORT",
                            "BUTTON_TOGGLE_NOISE",
                            "BUTTON_TOGGLE_LFO",
                            "SLD_1_BASE",
                            "SLD_2_BASE",
                            "SLD_3_BASE",
                            "SLD_4_BASE",
                            "SLD_5_BASE",
                            "SLD_6_BASE",
                            "SLD_7_BASE",
                            "SLD_NOISE_1",
                            "SLD_NOISE_2",
                            "SLD_NOISE_3",
                            "SLD_LFO_1",
                            "SLD_LFO_2",
                            "SLD_LFO_3",
                            "BUTTON_PATTERN_1",
                            "BUTTON_PATTERN_2",
                            "BUTTON_PATTERN_3",
                            "BUTTON_PATTERN_4",
                            "BUTTON_PATTERN_5",
                            "BUTTON_PATTERN_6",
                            "BUTTON_PATTERN_7",
                            "BUTTON_PATTERN_8",
                            "BUTTON_PATTERN_11",
                            "BUTTON_PATTERN_12",
                            "BUTTON_PATTERN_13",
                            "BUTTON_PATTERN_14",
                            "BUTTON_ACT_NOTE_1",
                            "BUTTON_ACT_NOTE_7"};
    TB808_GUI drums("303_1", 0, 0, 0);
    TB303_GUI bass("808_1", 0, 125, 1);
    OSC_GUI osc("OSC_1", 0, 250, 4);
    std::vector<std::pair<INSTRUMENT_GUI*, std::vector<std::string>>> panels = {
        {&drums,
         {"BUTTON_TOGGLE_SEQ_0", "BUTTON_TOGGLE_SEQ_7", "SLD_PARAM1", "SLD_PARAM2", "SLD_PARAM3",
          "SLD_PARAM4", "BUTTON_LINK"}},
        {&bass,
         {"BUTTON_TOGGLE_OSC_TYPE", "DISP_WAVE", "SLD_PARAM1", "SLD_PARAM2", "SLD_0_NOTE",
          "SLD_15_NOTE", "BUTTON_DISK_LOAD", "BUTTON_DISK_SAVE", "BUTTON_ACT_NOTE_15"}},
        {&osc,
         {"BUTTON_TOGGLE_OSC1", "BUTTON_TOGGLE_OSC2", "BUTTON_TOGGLE_OSC3",
          "BUTTON_TOGGLE_OSC_1_TYPE", "BUTTON_TOGGLE_OSC_2_TYPE", "BUTTON_TOGGLE_OSC_3_TYPE",
          "SLD_OSC1_FACTOR", "SLD_OSC2_FACTOR", "SLD_OSC3_FACTOR", "SLD_OSC1_OFFSET",
          "SLD_OSC2_OFFSET", "SLD_OSC3_OFFSET", "SLD_0_NOTE", "SLD_7_NOTE"}},
    };
    for (auto& [panel, own] : panels) {
        SCOPED_TRACE(panel->kind_name);
        for (const char* name : common)
            EXPECT_NE(find_exact(item(*panel, name).c_str(), panel->widgets), nullptr) << name;
        for (const std::string& name : own)
            EXPECT_NE(find_exact(item(*panel, name.c_str()).c_str(), panel->widgets), nullptr)
                << name;
        // Every control has a label linked to it (switches, knobs, keys); lights excepted.
        for (SPRITE* w : panel->widgets) {
            const std::string n = w->instance_name;
            const bool control = (n.find("SLD_") == 0 || n.find("BUTTON_") == 0) &&
                                 n.find("BUTTON_ACT_NOTE_") != 0 && n.find("BUTTON_DISK_") != 0 &&
                                 n.find("_NOTE_") == std::string::npos;
            if (!control) continue;
            bool labelled = false;
            for (SPRITE* l : panel->widgets)
                if (std::strstr(l->instance_name, "LABEL") != nullptr &&
                    label_link(l->instance_name) == n.substr(0, n.rfind("_INSTRUMENT_")))
                    labelled = true;
            EXPECT_TRUE(labelled) << n;
        }
        // One step light per step of the pattern.
        for (int n = 1; n <= panel->Pattern_Size; ++n) {
            const std::string light = "BUTTON_ACT_NOTE_" + std::to_string(n);
            EXPECT_NE(find_exact(item(*panel, light.c_str()).c_str(), panel->widgets), nullptr)
                << light;
        }
        panel->refresh();
    }
}

// A click anywhere on the drawn picture of a control reaches that control: the corners
// of every switch, key, knob and light included, with no neighbour in the way.
TEST(PanelLayouts, EveryPictureTakesClicksAllOver) {
    enter_source_tree();
    TB808_GUI drums("303_1", 0, 0, 0);
    TB303_GUI bass("808_1", 0, 125, 1);
    OSC_GUI osc("OSC_1", 0, 250, 4);
    const std::vector<INSTRUMENT_GUI*> rack = {&drums, &bass, &osc};
    for (INSTRUMENT_GUI* panel : rack)
        for (SPRITE* w : panel->widgets) {
            if (std::strstr(w->instance_name, "LABEL") || std::strstr(w->name, "BACK")) continue;
            const int x = int(w->x), y = int(w->y), dx = int(w->width) - 1, dy = int(w->height) - 1;
            for (auto [px, py] :
                 {std::pair{x - dx, y - dy}, {x + dx, y - dy}, {x - dx, y + dy}, {x + dx, y + dy}})
                EXPECT_EQ(widget_under_pointer(rack, px, py), w)
                    << w->instance_name << " at " << px << "," << py;
        }
}

}  // namespace
