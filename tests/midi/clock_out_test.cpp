#include "rack/midi/clock_out.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace midi {
namespace {

struct Sent {
    uint64_t frame;  // absolute
    uint8_t byte;
    int position;  // song position for 0xF2, else -1
};

// A step clock as the instruments run it: a step of `step` frames begins at frame 0 and
// the count of each period's first frame is handed over. Runs periods of the given
// sizes in turn from `t` until `total`; returns every event with its absolute frame.
std::vector<Sent> run(ClockOut& out, const std::vector<uint32_t>& sizes, int32_t step,
                      uint64_t total, uint64_t* t_io = nullptr) {
    std::vector<Sent> all;
    OutEvent events[64];
    uint64_t t = t_io != nullptr ? *t_io : 0;
    for (size_t i = 0; t < total; ++i) {
        const uint32_t length = sizes[i % sizes.size()];
        const StepPhase phase{static_cast<int32_t>(t % static_cast<uint64_t>(step)), step};
        const int n = out.period(length, phase, events, 64);
        for (int k = 0; k < n; ++k) {
            EXPECT_LT(events[k].frame, length);
            const int position =
                events[k].byte == 0xF2 ? events[k].data[0] | events[k].data[1] << 7 : -1;
            all.push_back(Sent{t + events[k].frame, events[k].byte, position});
        }
        t += length;
    }
    if (t_io != nullptr) *t_io = t;
    return all;
}

TEST(ClockOut, PulsesFallOnTheStepFramesOverLongRunsOfOddPeriods) {
    // Whole frames per step as the step clock plays 133 BPM and 120 BPM at 44100 and
    // 48000 Hz (NoteDur 4973.684, 5512.5, 6000: floor + 1), and a step shorter than a period.
    struct Case {
        float note_dur;
        int32_t frames;
    };
    for (const Case c :
         {Case{4973.684f, 4974}, Case{5512.5f, 5513}, Case{6000.0f, 6001}, Case{700.2f, 701}}) {
        ASSERT_EQ(whole_step_frames(c.note_dur), c.frames);
        ClockOut out;
        out.start();
        const uint64_t total = 20ull * 60 * 48000;  // twenty minutes
        const std::vector<Sent> events =
            run(out, {1, 17, 64, 129, 1000, 4096, 333}, c.frames, total);
        ASSERT_EQ(events.front().byte, 0xFA);
        EXPECT_EQ(events.front().frame, 0u);
        // Pulse 6s + k at s x frames + floor(k x frames / 6): on the steps, for ever.
        uint64_t p = 0;
        for (size_t i = 1; i < events.size(); ++i, ++p) {
            ASSERT_EQ(events[i].byte, 0xF8);
            const uint64_t expected = p / 6 * c.frames + p % 6 * c.frames / 6;
            ASSERT_EQ(events[i].frame, expected) << "pulse " << p;
        }
        EXPECT_GE(p, total / c.frames * 6) << "no pulse missing up to the end";
    }
}

TEST(ClockOut, StopEndsThePulses) {
    ClockOut out;
    EXPECT_TRUE(run(out, {441}, 5513, 44100).empty()) << "nothing before Start";
    out.stop();
    EXPECT_TRUE(run(out, {441}, 5513, 441).empty()) << "no Stop without a Start";
    out.start();
    uint64_t t = 0;
    EXPECT_EQ(run(out, {441}, 5513, 44100, &t).size(), 1u + 48u);  // Start, two beats of pulses
    out.stop();
    const std::vector<Sent> after = run(out, {441}, 5513, t + 44100, &t);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].byte, 0xFC);
    EXPECT_FALSE(out.running());
}

// Start in the middle of a step waits for the next boundary; a forced boundary (the
// count at the step's length, as begin_step leaves it) begins the step after frame 0.
TEST(ClockOut, TheFirstPulseAfterStartIsAStepBoundary) {
    struct Case {
        const char* what;
        int32_t into_step;
        uint32_t first_pulse;
    };
    for (const Case c : {Case{"at a boundary", 0, 0}, Case{"mid-step", 1000, 4513},
                         Case{"forced boundary", 5512, 1}}) {
        ClockOut out;
        out.start();
        OutEvent e[8];
        ASSERT_GE(out.period(5000, StepPhase{c.into_step, 5513}, e, 8), 2) << c.what;
        EXPECT_EQ(e[0].byte, 0xFA);
        EXPECT_EQ(e[1].byte, 0xF8);
        EXPECT_EQ(e[1].frame, c.first_pulse) << c.what;
    }
}

TEST(ClockOut, TempoChangeMidStepNeitherRepeatsNorDropsAPulse) {
    ClockOut out;
    out.start();
    OutEvent e[16];
    ASSERT_EQ(out.period(2000, StepPhase{0, 6000}, e, 16), 3);  // Start, pulses at 0 and 1000
    // Faster: 3000 frames a step from the same boundary, pulses at k x 500: pulses 2
    // and 3 fell before this period and go out at its first frame with pulse 4.
    ASSERT_EQ(out.period(2000, StepPhase{2000, 3000}, e, 16), 6);
    const uint32_t frames[] = {0, 0, 0, 500, 1000, 1500};  // pulses 2-5, the next step's 0-1
    for (int k = 0; k < 6; ++k) EXPECT_EQ(e[k].frame, frames[k]) << k;
}

// A follower connecting while the clock runs hears where the rack is at the next step:
// Song Position (the step about to begin), Continue, then that step's first pulse.
TEST(ClockOut, JoinAndResumeSendSongPositionAndContinueOnAStepBoundary) {
    struct Case {
        const char* what;
        bool resume;
        int position;
    };
    for (const Case c : {Case{"a follower joins", false, 3}, Case{"resume at step 40", true, 40}}) {
        ClockOut out;
        out.start();
        uint64_t t = 0;
        run(out, {256}, 1000, 2600, &t);  // steps 0, 1, 2 begun
        if (c.resume) {
            out.resume(40);
        } else {
            out.join();
        }
        const std::vector<Sent> after = run(out, {256}, 1000, 4200, &t);
        std::vector<Sent> marks;
        for (const Sent& s : after)
            if (s.byte != 0xF8 || s.frame % 1000 == 0) marks.push_back(s);
        ASSERT_GE(marks.size(), 4u) << c.what;
        EXPECT_EQ(marks[0].byte, 0xF2) << c.what;
        EXPECT_EQ(marks[0].position, c.position) << c.what;
        EXPECT_EQ(marks[0].frame, 3000u) << c.what;
        EXPECT_EQ(marks[1].byte, 0xFB) << c.what;
        EXPECT_EQ(marks[1].frame, 3000u) << c.what;
        EXPECT_EQ(marks[2].byte, 0xF8) << c.what;
        EXPECT_EQ(marks[2].frame, 3000u) << c.what;
        EXPECT_EQ(marks[3].frame, 4000u) << c.what << ": joins once";
        EXPECT_EQ(marks[3].byte, 0xF8) << c.what;
    }
}

TEST(ClockOut, FullBufferDropsEventsButKeepsTime) {
    ClockOut out;
    out.start();
    OutEvent e[2];
    EXPECT_EQ(out.period(4096, StepPhase{0, 2205}, e, 2), 2);
    OutEvent f[16];
    ASSERT_GE(out.period(4096, StepPhase{4096 - 2205, 2205}, f, 16), 1);
    EXPECT_EQ(f[0].frame, 2u * 2205 - 4096);  // pulse 12, the third step's first
}

}  // namespace
}  // namespace midi
