#include "rack/midi/transport.h"

#include <gtest/gtest.h>

#include <vector>

namespace midi {
namespace {

using A = ClockAction;

TransportState state(bool rolling, int bar = 1, int beat = 1, int tick = 0, double bpm = 120) {
    TransportState s;
    s.rolling = rolling;
    s.has_bbt = true;
    s.bpm = bpm;
    s.bar = bar;
    s.beat = beat;
    s.tick = tick;
    return s;
}

TEST(Transport, SixteenthsFromBarsBeatsAndTicks) {
    EXPECT_EQ(sixteenth_of(state(false)), 0);
    // Bars and beats count from 1, ticks from 0: two whole bars, one beat, and 960 ticks at 480 a
    // sixteenth make 38.
    EXPECT_EQ(sixteenth_of(state(false, 3, 2, 960)), 2 * 16 + 4 + 2);
    TransportState odd = state(false, 2, 1, 479);
    odd.beats_per_bar = 3.0f;
    EXPECT_EQ(sixteenth_of(odd), 12);  // 479 ticks are not yet a sixteenth
    odd.has_bbt = false;
    EXPECT_EQ(sixteenth_of(odd), 0);
    // A bar before the first is held at zero, not returned as a negative position.
    EXPECT_EQ(sixteenth_of(state(false, -5)), 0);
}

TEST(Transport, RollingStateAndJumpsBecomeClockActions) {
    struct Step {
        TransportState s;
        A::Type type;
        int position;
    };
    const std::vector<Step> steps = {
        {state(false), A::None, 0},
        {state(true), A::Restart, 0},
        {state(true, 1, 1, 480), A::None, 0},  // rolling on by a sixteenth
        {state(true, 1, 2, 0), A::None, 0},
        {state(true, 5, 1, 0), A::Locate, 64},  // a jump ahead
        {state(true, 4, 4, 0), A::Locate, 60},  // and back
        {state(false, 4, 4, 0), A::Stop, 60},
        {state(false, 2, 1, 0), A::Locate, 16},   // moved while stopped
        {state(true, 2, 1, 0), A::Continue, 16},  // rolls from there
    };
    TransportFollower f;
    for (size_t i = 0; i < steps.size(); ++i) {
        const A a = f.update(steps[i].s);
        EXPECT_EQ(a.type, steps[i].type) << "step " << i;
        if (a.type != A::None) {
            EXPECT_EQ(a.position, steps[i].position) << "step " << i;
        }
    }
    EXPECT_TRUE(f.rolling());
}

TEST(Transport, TempoGivesTheStepLength) {
    TransportFollower f;
    // 48000 x 60 / 120 is 24000 frames a beat, a quarter of that a step.
    f.update(state(true, 1, 1, 0, 120));
    EXPECT_DOUBLE_EQ(f.frames_per_step(48000), 6000.0);
    TransportState none;
    none.rolling = true;
    f.update(none);  // no timebase master: no tempo of its own
    EXPECT_EQ(f.frames_per_step(48000), 0.0);
}

}  // namespace
}  // namespace midi
