#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "rack/midi/clock_out.h"

namespace midi {
namespace {

// Runs periods of the given sizes in turn until `total` frames; returns every event with
// its absolute frame.
std::vector<OutEvent> run(ClockOut& out, const std::vector<uint32_t>& sizes, uint64_t total,
                          uint64_t* start = nullptr) {
    std::vector<OutEvent> all;
    OutEvent events[64];
    uint64_t t = start != nullptr ? *start : 0;
    for (size_t i = 0; t < total; ++i) {
        const uint32_t length = sizes[i % sizes.size()];
        const int n = out.period(length, events, 64);
        for (int k = 0; k < n; ++k) {
            EXPECT_LT(events[k].frame, length);
            all.push_back(OutEvent{static_cast<uint32_t>(t + events[k].frame), events[k].byte});
        }
        t += length;
    }
    if (start != nullptr) *start = t;
    return all;
}

TEST(ClockOut, PulsesFallOnExactFramesOverLongRunsOfOddPeriods) {
    struct Case { int bpm; uint32_t rate; };
    for (const Case c : {Case{133, 44100}, Case{120, 48000}, Case{97, 44100}}) {
        ClockOut out;
        out.set_tempo(c.bpm, c.rate);
        out.start();
        const uint64_t total = 20ull * 60 * c.rate;  // twenty minutes
        const std::vector<OutEvent> events = run(out, {1, 17, 64, 129, 1000, 4096, 333}, total);
        ASSERT_EQ(events.front().byte, 0xFA);
        EXPECT_EQ(events.front().frame, 0u);
        // Pulse k at ceil(k x rate x 60 / (24 x bpm)), in exact integer arithmetic.
        const uint64_t num = 60ull * c.rate, den = 24ull * c.bpm;
        uint64_t k = 0;
        for (size_t i = 1; i < events.size(); ++i, ++k) {
            ASSERT_EQ(events[i].byte, 0xF8);
            const uint64_t expected = (k * num + den - 1) / den;
            ASSERT_EQ(events[i].frame, static_cast<uint32_t>(expected)) << "pulse " << k;
        }
        EXPECT_GE(k, total * den / num) << "no pulse missing up to the end";
    }
}

TEST(ClockOut, StopEndsThePulses) {
    ClockOut out;
    out.set_tempo(120, 44100);
    EXPECT_TRUE(run(out, {441}, 44100).empty()) << "nothing before Start";
    out.stop();
    EXPECT_TRUE(run(out, {441}, 441).empty()) << "no Stop without a Start";
    out.start();
    uint64_t t = 0;
    EXPECT_EQ(run(out, {441}, 44100, &t).size(), 1u + 48u);  // Start, two beats of pulses
    out.stop();
    const std::vector<OutEvent> after = run(out, {441}, t + 44100, &t);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].byte, 0xFC);
    EXPECT_FALSE(out.running());
}

TEST(ClockOut, TempoChangeActsFromTheNextPulse) {
    ClockOut out;
    out.set_tempo(120, 44100);  // 918.75 frames per pulse
    out.start();
    OutEvent e[8];
    ASSERT_EQ(out.period(100, e, 8), 2);  // Start, pulse 0
    out.set_tempo(60, 44100);  // 1837.5
    ASSERT_EQ(out.period(3000, e, 8), 2);
    EXPECT_EQ(e[0].frame, 819u);   // pulse 1 stays where it was due
    EXPECT_EQ(e[1].frame, 2657u);  // ceil(918.75 + 1837.5) - 100
}

TEST(ClockOut, FullBufferDropsEventsButKeepsTime) {
    ClockOut out;
    out.set_tempo(300, 44100);  // 367.5 frames per pulse
    out.start();
    OutEvent e[2];
    EXPECT_EQ(out.period(4096, e, 2), 2);
    OutEvent f[16];
    ASSERT_GE(out.period(4096, f, 16), 1);
    EXPECT_EQ(f[0].frame, static_cast<uint32_t>(12 * 367.5 + 0.5) - 4096);  // pulse 12
}

}  // namespace
}  // namespace midi
