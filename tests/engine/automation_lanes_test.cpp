// Automation lanes as values: latched recording over a lane, the value at a position,
// clearing by section, instrument and parameter, undo, and the rack file's bytes (round
// trip, and every kind of damage refused with nothing changed).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/compose/automation.h"
#include "engine/compose/automation_codec.h"
#include "engine/compose/automation_history.h"

namespace synth {
namespace {

const LaneKey kCut{0, 2, "Filter_HiCutOff"};

struct Write {
    int32_t tick;
    float value, before;
    bool first;
};

TEST(AutomationLanes, LatchedWritesMakeTheLane) {
    struct Case {
        const char* name;
        AutoLane held;              // the lane before the pass
        std::vector<Write> writes;  // the pass's changes
        AutoLane lane;              // the lane after
    } cases[] = {
        {"a new lane starts the section as it was",
         {},
         {{100, 900, 1000, true}, {200, 800, 900, false}},
         {{0, 1000}, {100, 900}, {200, 800}}},
        {"a change on the section's first tick needs no start",
         {},
         {{0, 700, 1000, true}},
         {{0, 700}}},
        {"the first change of a pass replaces the rest of the section",
         {{0, 1000}, {50, 500}, {300, 400}},
         {{100, 900, 500, true}},
         {{0, 1000}, {50, 500}, {100, 900}}},
        {"a change on a held point replaces its value",
         {{0, 1000}, {100, 900}},
         {{100, 800, 900, true}},
         {{0, 1000}, {100, 800}}},
        {"later changes of a pass go in order",
         {},
         {{100, 1, 0, true}, {400, 3, 1, false}, {400, 4, 3, false}},
         {{0, 0}, {100, 1}, {400, 4}}},
    };
    for (const Case& c : cases) {
        Automation a;
        a.set_lane(kCut, c.held);
        for (const Write& w : c.writes) a.latch(kCut, w.tick, w.value, w.before, w.first);
        ASSERT_NE(a.lane(kCut), nullptr) << c.name;
        EXPECT_EQ(*a.lane(kCut), c.lane) << c.name;
    }
}

TEST(AutomationLanes, ValueHoldsFromEachPointToTheNext) {
    const AutoLane lane{{0, 10}, {256, 20}, {1024, 30}};
    const struct {
        int32_t tick;
        float value;
    } cases[] = {{0, 10}, {255, 10}, {256, 20}, {1023, 20}, {1024, 30}, {1 << 20, 30}};
    for (const auto& c : cases) {
        float v = -1;
        ASSERT_TRUE(lane_value(lane, c.tick, &v));
        EXPECT_EQ(v, c.value) << c.tick;
    }
    float v = -1;
    EXPECT_TRUE(lane_value({{512, 5}}, 0, &v)) << "before its first point a lane holds it";
    EXPECT_EQ(v, 5);
    EXPECT_FALSE(lane_value({}, 0, &v));
}

Automation three_sections() {
    Automation a;
    for (int32_t section : {0, 1, 2})
        for (int32_t id : {0, 2})
            for (const char* field : {"Filter_HiCutOff", "Volume"})
                a.set_lane({section, id, field}, {{0, 1.0f}});
    return a;
}

TEST(AutomationLanes, ClearsTakeWhatTheyName) {
    struct Case {
        const char* name;
        int (*clear)(Automation&);
        int gone;
        LaneKey kept, lost;
    } cases[] = {
        {"a section",
         [](Automation& a) { return a.clear_section(1); },
         4,
         {0, 2, "Volume"},
         {1, 0, "Volume"}},
        {"an instrument's lanes in a section",
         [](Automation& a) { return a.clear_instrument(1, 2); },
         2,
         {1, 0, "Volume"},
         {1, 2, "Filter_HiCutOff"}},
        {"one parameter",
         [](Automation& a) { return a.clear_param(2, 0, "Volume"); },
         1,
         {2, 0, "Filter_HiCutOff"},
         {2, 0, "Volume"}},
        {"nothing there",
         [](Automation& a) { return a.clear_section(7); },
         0,
         {2, 0, "Volume"},
         {9, 9, "none"}},
    };
    for (const Case& c : cases) {
        Automation a = three_sections();
        EXPECT_EQ(c.clear(a), c.gone) << c.name;
        EXPECT_EQ(a.lanes().size(), 12u - static_cast<size_t>(c.gone)) << c.name;
        EXPECT_NE(a.lane(c.kept), nullptr) << c.name;
        EXPECT_EQ(a.lane(c.lost), nullptr) << c.name;
    }
}

TEST(AutomationLanes, UndoGoesBackOneStepAtATime) {
    AutomationHistory history;
    Automation now = three_sections();
    const Automation start = now;
    history.record(now);
    now.clear_section(0);
    const Automation cleared = now;
    history.record(now);
    now.latch(kCut, 64, 3.0f, 1.0f, true);
    ASSERT_TRUE(history.undo(now));
    EXPECT_EQ(now, cleared);
    ASSERT_TRUE(history.undo(now));
    EXPECT_EQ(now, start);
    EXPECT_FALSE(history.undo(now));
    EXPECT_EQ(now, start);
}

TEST(AutomationCodec, RoundTripKeepsEveryLane) {
    Automation a = three_sections();
    a.set_lane({5, 4, "OSC2_FACTOR"}, {{0, -2.5f}, {7, 1e-3f}, {kMaxTick, 123456.0f}});
    a.set_lane({0, 1, "A_FIELD_NO_KIND_HAS"}, {{3, 1.0f}});
    const std::vector<uint8_t> bytes = encode_automation(a);
    Automation back;
    ASSERT_EQ(decode_automation(bytes.data(), bytes.size(), &back), "");
    EXPECT_EQ(back, a);
    Automation none;
    const std::vector<uint8_t> empty = encode_automation(none);
    ASSERT_EQ(decode_automation(empty.data(), empty.size(), &back), "");
    EXPECT_TRUE(back.empty());
}

void put(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t bits(float f) {
    uint32_t w;
    std::memcpy(&w, &f, 4);
    return w;
}

TEST(AutomationCodec, DamageIsRefusedAndChangesNothing) {
    Automation a;
    a.set_lane({0, 1, "Volume"}, {{0, 1.0f}, {512, 2.0f}});
    const std::vector<uint8_t> good = encode_automation(a);
    // Words: version, lanes, section, instrument, name length, "Volume" (6 bytes), points,
    // then tick / value pairs from byte 30.
    struct Case {
        const char* name;
        size_t at;
        uint32_t word;
    } cases[] = {
        {"a newer version", 0, 2},
        {"version 0", 0, 0},
        {"more lanes than bytes", 4, 1000000},
        {"a negative section", 8, 0xffffffffu},
        {"an empty name", 16, 0},
        {"a name past the payload", 16, 1000},
        {"no points", 26, 0},
        {"more points than bytes", 26, 0x7fffffffu},
        {"positions out of order", 38, 0},
        {"a negative position", 30, 0x80000000u},
        {"a value that is not a number", 34, bits(std::numeric_limits<float>::quiet_NaN())},
        {"an infinite value", 42, bits(std::numeric_limits<float>::infinity())},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        put(bad, c.at, c.word);
        Automation out = three_sections();
        EXPECT_NE(decode_automation(bad.data(), bad.size(), &out), "") << c.name;
        EXPECT_EQ(out, three_sections()) << c.name;
    }
    for (size_t n = 0; n < good.size(); ++n) {
        Automation out;
        EXPECT_NE(decode_automation(good.data(), n, &out), "") << "cut to " << n << " bytes";
    }
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    Automation out;
    EXPECT_NE(decode_automation(longer.data(), longer.size(), &out), "");
    std::vector<uint8_t> twice = good;
    put(twice, 4, 2);
    twice.insert(twice.end(), good.begin() + 8, good.end());
    EXPECT_NE(decode_automation(twice.data(), twice.size(), &out), "") << "a lane twice";
}

}  // namespace
}  // namespace synth
