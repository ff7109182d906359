// Object model: ids, names, lookups and the label fields.
#include "gui/toolkit/object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/toolkit/sprite.h"
#include "gui/toolkit/widget_index.h"

namespace {

// A widget as the layout reader makes it: an instance name and a picture.
std::unique_ptr<SPRITE> widget(const char* instance, const char* picture = "KNOB") {
    // The caller keeps the sprite through the unique_ptr while the lists below hold plain
    // pointers, so it must stay alive as long as the list is used.
    auto s = std::make_unique<SPRITE>("", 100, 100, 0, 0, 0, 1.0f, 0, 0);
    s->set_name(picture);
    s->set_instance_name(instance);
    return s;
}

TEST(ObjectModel, IdsComeFromOneCounterAndBaseNamesCarryThem) {
    // The counter is shared by the whole program, so it is set here to make the ids independent of
    // the tests that ran before.
    VARN_ENGINE::counter = 7;
    BASE panel(0, 125, 0, "PANEL");
    EXPECT_EQ(panel.object_id, 7);
    // The id is right-aligned in 20 places: 19 spaces and the 7.
    EXPECT_STREQ(panel.name, ("BASE_ITEM_" + std::string(19, ' ') + "7").c_str());
    VARN_ENGINE plain;
    EXPECT_EQ(plain.object_id, 8);
    EXPECT_STREQ(plain.name, ("DEFAULT_ITEM_" + std::string(19, ' ') + "8").c_str());
    EXPECT_STREQ(plain.instance_name, "");
    SPRITE sprite("SPR1", 1, 1, 0, 0, 0, 1.0f, 0, 0);
    // A sprite takes one id, although BASE is constructed inside it.
    EXPECT_EQ(sprite.object_id, 9);
    EXPECT_STREQ(sprite.name, "SPR1");  // a sprite names itself after BASE did
    EXPECT_EQ(sprite.x, 1.0f);
}

TEST(ObjectModel, LongNamesAreCutTo79Characters) {
    VARN_ENGINE o("x");
    const std::string hundred(100, 'N');
    o.set_name(hundred.c_str());
    o.set_instance_name(hundred.c_str());
    EXPECT_EQ(std::string(o.name), std::string(79, 'N'));
    EXPECT_EQ(std::string(o.instance_name), std::string(79, 'N'));
}

TEST(ObjectModel, BaseVirtualsStorePositionAndReturnZero) {
    BASE b(1, 2, 3);
    // Going through the parent type shows that update and hook can be called on any object without
    // knowing its class.
    VARN_ENGINE& v = b;
    EXPECT_EQ(v.update(), 0);
    EXPECT_EQ(v.hook(4, 5), 0);
    b.set_position(10, 20, 0);
    b.set_x(11);
    b.set_y(21);
    b.set_z(1);
    EXPECT_EQ(b.x, 11.0f);
    EXPECT_EQ(b.y, 21.0f);
    EXPECT_EQ(b.z, 1.0f);
}

TEST(ObjectModel, TextPosition) {
    // The result is the index of the first match counted from 0, and -1 stands for no match as
    // well as for a null text.
    EXPECT_EQ(text_position("SSEQ", "SEQ"), 1);
    EXPECT_EQ(text_position("BUTTON_TOGGLE", "SEQ"), -1);
    EXPECT_EQ(text_position(nullptr, "SEQ"), -1);
}

TEST(Lookups, FindExactAndMatchingFollowListOrderAndSkipLabels) {
    auto label = widget("LABEL_1;SLD_1_BASE;SLD_1_BASE;;_INSTRUMENT_1");
    auto first = widget("SLD_1_BASE_INSTRUMENT_1");
    auto second = widget("SLD_1_BASE_X_INSTRUMENT_1");
    auto note = widget("SLD_12_NOTE_INSTRUMENT_12");
    // The label comes first and contains SLD_1_BASE, so a search that did not skip labels would
    // return it.
    WidgetList widgets{label.get(), first.get(), second.get(), note.get()};

    EXPECT_EQ(find_exact("SLD_1_BASE_INSTRUMENT_1", widgets), first.get());
    EXPECT_EQ(find_exact("LABEL_1;SLD_1_BASE;SLD_1_BASE;;_INSTRUMENT_1", widgets), nullptr);
    // The exact search compares the whole instance name, suffix included.
    EXPECT_EQ(find_exact("SLD_1_BASE", widgets), nullptr);

    EXPECT_EQ(find_matching("SLD_1", "", widgets), first.get());
    // The second argument names a widget to pass over, which lets a caller find the next match
    // after the one it has.
    EXPECT_EQ(find_matching("SLD_1", "SLD_1_BASE_INSTRUMENT_1", widgets), second.get());
    EXPECT_EQ(find_matching("_X", "SLD_1_BASE_X_INSTRUMENT_1", widgets), nullptr);
    // Two-digit instrument: the stem keeps a trailing '_', the item name still matches.
    EXPECT_EQ(find_matching("SLD_12_NOTE", "", widgets), note.get());
    // The suffix is not part of the stem.
    EXPECT_EQ(find_matching("INSTRUMENT", "", widgets), nullptr);
}

// The stem is the name without its last 13 characters, the length of _INSTRUMENT_1. ABC is shorter
// than that, so nothing remains, and only an empty search text matches it.
TEST(Lookups, ShortInstanceNamesHaveAnEmptyStem) {
    auto tiny = widget("ABC");
    WidgetList widgets{tiny.get()};
    EXPECT_EQ(find_matching("ABC", "", widgets), nullptr);
    EXPECT_EQ(find_matching("", "", widgets), tiny.get());
}

// The index answers as the plain lookups do, and a widget appended after a lookup is
// found by the next one (a remembered "none" or an earlier match must not hide it).
TEST(Lookups, TheIndexAnswersAsTheListDoesAndFollowsItsGrowth) {
    auto label = widget("LABEL_1;SW;BUTTON_TOGGLE_POWER;;_INSTRUMENT_1");
    auto power = widget("BUTTON_TOGGLE_POWER_INSTRUMENT_1");
    auto knob = widget("SLD_1_BASE_INSTRUMENT_1");
    WidgetList widgets{label.get(), power.get()};
    // Built before the list grows; it follows the list itself and not a copy of it.
    WidgetIndex lookup{widgets};

    // These misses are asked for on purpose, so that the same questions after the push_back would
    // expose a stale answer.
    EXPECT_EQ(lookup.matching("SLD_1_BASE"), nullptr);
    EXPECT_EQ(lookup.exact("SLD_1_BASE_INSTRUMENT_1"), nullptr);
    // The label contains POWER too but is left out, as in the plain lookups.
    EXPECT_EQ(lookup.containing("POWER"), std::vector<SPRITE*>{power.get()});
    EXPECT_EQ(lookup.matching("BUTTON_TOGGLE", "BUTTON_TOGGLE_POWER_INSTRUMENT_1"), nullptr);

    auto second_power = widget("BUTTON_TOGGLE_POWER_X_INSTRUMENT_1");
    widgets.push_back(knob.get());
    widgets.push_back(second_power.get());
    EXPECT_EQ(lookup.matching("SLD_1_BASE"), knob.get());
    EXPECT_EQ(lookup.exact("SLD_1_BASE_INSTRUMENT_1"), knob.get());
    EXPECT_EQ(lookup.containing("POWER"), (std::vector<SPRITE*>{power.get(), second_power.get()}));
    EXPECT_EQ(lookup.matching("BUTTON_TOGGLE", "BUTTON_TOGGLE_POWER_INSTRUMENT_1"),
              second_power.get());
    EXPECT_EQ(lookup.matching("BUTTON_TOGGLE"), power.get());  // the first in list order
}

// The sensitive area is the drawn picture: x +- width, y +- height.
TEST(HitRule, TheDrawnPictureEdgesInclusiveAngleIgnored) {
    SPRITE s("KNOB", 400, 300, 0, 0, 0, 1.0f, 0, 0);
    s.width = 20;
    s.height = 10;
    struct Case {
        int px, py, hit;
    };
    const Case cases[] = {{390, 295, 1}, {380, 290, 1}, {420, 310, 1}, {400, 300, 1}, {415, 308, 1},
                          {421, 300, 0}, {379, 300, 0}, {400, 289, 0}, {400, 311, 0}};
    for (int angle : {0, 45, 90}) {
        s.angle = angle;
        for (const Case& c : cases)
            EXPECT_EQ(s.contains(c.px, c.py), c.hit) << c.px << "," << c.py << " angle " << angle;
    }
}

// Stands in for a real panel: the pointer searches take any panel type that has these members.
struct FakePanel {
    WidgetList widgets;
    int id;
};

TEST(HitRule, SearchOrderBackgroundsAndPanelIndex) {
    auto back = widget("BACK_INSTRUMENT_0", "TB303_BACK");
    auto knob_a = widget("SLD_1_BASE_INSTRUMENT_0");
    auto knob_b = widget("SLD_2_BASE_INSTRUMENT_1");
    for (SPRITE* s : {back.get(), knob_a.get(), knob_b.get()}) {
        s->set_position(100, 100, 0);
        s->width = 20;
        s->height = 20;
    }
    back->width = 400;
    back->height = 400;
    FakePanel p0{{back.get()}, 3}, p1{{knob_b.get(), knob_a.get()}, 4};
    std::vector<FakePanel*> panels{&p0, &p1};

    EXPECT_EQ(widget_under_pointer(panels, 100, 100), knob_b.get());
    EXPECT_EQ(panel_under_pointer(panels, 100, 100), 1);
    EXPECT_EQ(widget_under_pointer(panels, 300, 300), nullptr);  // only the background is there
    EXPECT_EQ(panel_under_pointer(panels, 300, 300), NO_PANEL);
    EXPECT_EQ(find_panel_by_instrument(panels, 4), 1);
    EXPECT_EQ(find_panel_by_instrument(panels, 9), NO_PANEL);
    std::vector<FakePanel*> none;
    EXPECT_EQ(widget_under_pointer(none, 100, 100), nullptr);
    EXPECT_EQ(panel_under_pointer(none, 100, 100), NO_PANEL);
}

TEST(Sprite, UpdateTracksAngleAndPosition) {
    SPRITE s("KNOB", 10, 20, 0, 0, 0, 1.0f, 5, 0);
    s.update();
    // The constructor already recorded the starting angle and position, so a first update without
    // a move finds no change.
    EXPECT_EQ(s.changed, 0);
    s.angle = 6;
    s.set_position(12.7f, 20, 0);
    s.update();
    EXPECT_EQ(s.changed, 1);
    EXPECT_EQ(s.last_angle, 6);
    // Positions are remembered as whole numbers: 12.7 is kept as 12.
    EXPECT_EQ(s.last_x, 12);
    EXPECT_EQ(s.picture_changed, 0);
}

TEST(Label, ConstructorAndFields) {
    LABEL l("ignored", 30, 40, 7, 8, 9);
    EXPECT_STREQ(l.name, "IMG_001");
    EXPECT_EQ(l.x, 30.0f);
    EXPECT_EQ(l.y, 40.0f);
    EXPECT_EQ(l.attr[0], 1);
    EXPECT_EQ(l.attr[1], 0);
    EXPECT_EQ(l.label_attr[2], 9);
    EXPECT_EQ(l.update(), 0);

    struct Case {
        const char* name;
        const char *text, *link, *flag;
    };
    // The fields after the first semicolon are text, link and flag. A field counts only if a
    // semicolon closes it, so the _INSTRUMENT_ tail is not taken for a link or a flag, as LABEL_2
    // and LABEL_4 show.
    const Case cases[] = {
        {"LABEL_VOL;Volume;SLD_VOLUME;1;_INSTRUMENT_3", "Volume", "SLD_VOLUME", "1"},
        {"LABEL_1;Tempo;;;_INSTRUMENT_0", "Tempo", "", ""},
        {"LABEL_2;Only;_INSTRUMENT_0", "Only", "", ""},
        {"LABEL_3_INSTRUMENT_0", "", "", ""},
        {"LABEL_4;A;B;_INSTRUMENT_1", "A", "B", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(label_text(c.name), c.text) << c.name;
        EXPECT_EQ(label_link(c.name), c.link) << c.name;
        EXPECT_EQ(label_flag(c.name), c.flag) << c.name;
    }
}

TEST(Truncation, ClampsInsteadOfOverflowing) {
    EXPECT_EQ(trunc_to_int(-2.9f), -2);
    EXPECT_EQ(trunc_to_int(2.9f), 2);
    // Converting a float beyond the int range with a plain cast is undefined in C++, so such
    // values must be clamped first.
    EXPECT_EQ(trunc_to_int(1e20f), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(trunc_to_int(-1e20f), -2147483647 - 1);
}

}  // namespace
