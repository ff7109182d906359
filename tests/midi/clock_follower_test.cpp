#include "rack/midi/clock_follower.h"

#include <gtest/gtest.h>

#include <vector>

namespace midi {
namespace {

using A = ClockAction;

Message msg(Kind kind, uint32_t frame, uint8_t d1 = 0, uint8_t d2 = 0) {
    return Message{frame, kind, 0, d1, d2};
}

// Sends one message per period of 1000 frames at frame 10 of it; collects the actions.
struct Rig {
    ClockFollower follower;
    uint32_t now = 0;
    std::vector<A> actions;

    A send(Kind kind, uint8_t d1 = 0, uint8_t d2 = 0) {
        const A a = follower.on_message(msg(kind, 10, d1, d2), now);
        // Time moves on after the message is handled, so r.now in a test is the start of the
        // period after the last message.
        now += 1000;
        if (a.type != A::None) actions.push_back(a);
        return a;
    }
    void pulses(int n) {
        for (int i = 0; i < n; ++i) send(Kind::Clock);
    }
};

TEST(ClockFollower, StartPlaysFromZeroAtTheNextPulseAndStepsEverySixPulses) {
    Rig r;
    r.pulses(3);  // before Start: tempo only
    EXPECT_TRUE(r.actions.empty());
    EXPECT_EQ(r.send(Kind::Start).type, A::None);
    const A first = r.send(Kind::Clock);
    EXPECT_EQ(first.type, A::Restart);
    EXPECT_EQ(first.frame, 10u);
    EXPECT_EQ(first.position, 0);
    // With the pulse that restarted, 13 pulses have come: the 7th begins sixteenth 1 and the 13th
    // sixteenth 2.
    r.pulses(12);
    ASSERT_EQ(r.actions.size(), 3u);
    EXPECT_EQ(r.actions[1].type, A::Step);
    EXPECT_EQ(r.actions[1].position, 1);
    EXPECT_EQ(r.actions[2].position, 2);
    EXPECT_TRUE(r.follower.playing());
    EXPECT_TRUE(r.follower.driving(r.now));
    EXPECT_DOUBLE_EQ(r.follower.frames_per_step(), 6000.0);
}

TEST(ClockFollower, StopHoldsAndContinueGoesOnFromThere) {
    Rig r;
    r.send(Kind::Start);
    r.pulses(9);  // sixteenth 1 began at the 7th pulse; 3 pulses into it
    const A stop = r.send(Kind::Stop);
    EXPECT_EQ(stop.type, A::Stop);
    EXPECT_EQ(stop.position, 1);
    EXPECT_FALSE(r.follower.playing());
    r.actions.clear();
    r.pulses(20);  // stopped: pulses keep the tempo, nothing moves
    EXPECT_TRUE(r.actions.empty());
    EXPECT_TRUE(r.follower.driving(r.now));
    r.send(Kind::Continue);
    // Pulses 7 to 9 were played before Stop, so three more finish sixteenth 1 and the fourth
    // begins sixteenth 2.
    r.pulses(4);
    ASSERT_EQ(r.actions.size(), 2u);
    EXPECT_EQ(r.actions[0].type, A::Continue);
    EXPECT_EQ(r.actions[0].position, 1);
    EXPECT_EQ(r.actions[1].type, A::Step);  // 3 pulses left of sixteenth 1
    EXPECT_EQ(r.actions[1].position, 2);
}

TEST(ClockFollower, SongPositionMovesTheSteps) {
    Rig r;
    // The low seven bits come first: 5 + 1 x 128 = 133.
    const A locate = r.send(Kind::SongPosition, 0x05, 0x01);  // 133 sixteenths
    EXPECT_EQ(locate.type, A::Locate);
    EXPECT_EQ(locate.position, 133);
    r.send(Kind::Continue);
    // Six pulses fill sixteenth 133 and the seventh begins 134.
    r.pulses(7);
    ASSERT_EQ(r.actions.size(), 3u);
    EXPECT_EQ(r.actions[1].type, A::Continue);
    EXPECT_EQ(r.actions[1].position, 133);
    EXPECT_EQ(r.actions[2].type, A::Step);
    EXPECT_EQ(r.actions[2].position, 134);
}

TEST(ClockFollower, ChannelMessagesAreNotItsBusiness) {
    Rig r;
    for (Kind k : {Kind::NoteOn, Kind::ControlChange, Kind::ProgramChange})
        EXPECT_EQ(r.send(k, 1, 2).type, A::None);
    EXPECT_FALSE(r.follower.driving(r.now));
}

}  // namespace
}  // namespace midi
