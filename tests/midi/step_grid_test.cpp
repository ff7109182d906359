#include "rack/midi/step_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace midi {
namespace {

TEST(StepGrid, PlacesTheStepAndTheNextBoundary) {
    struct Case {
        const char* what;
        double beat, bpm, rate;
        int64_t step;
        int32_t into, to_boundary;
    };
    const Case cases[] = {
        {"the start", 0.0, 120, 44100, 0, 0, 5513},  // 5512.5 frames a step
        {"a beat in", 1.0, 120, 44100, 4, 0, 5513},
        {"mid-step", 0.1, 120, 44100, 0, 2205, 3308},  // 0.4 of a step
        {"a hair before a boundary", 0.2499999999, 120, 44100, 0, 5512, 1},
        {"150 BPM, whole frames", 2.0, 150, 44100, 8, 0, 4410},
        {"before the start", -3.0, 120, 44100, 0, 0, 5513},
    };
    for (const Case& c : cases) {
        const StepPlace p = place_steps(c.beat, c.bpm, c.rate);
        EXPECT_EQ(p.step, c.step) << c.what;
        EXPECT_EQ(p.into_step, c.into) << c.what;
        EXPECT_EQ(p.to_boundary, c.to_boundary) << c.what;
    }
}

// Period after period at odd sizes, through a tempo change: every boundary placed is the
// first whole frame at or after the grid's exact step time, for ten minutes.
TEST(StepGrid, BoundariesStayOnTheGridThroughTempoChanges) {
    const double rate = 48000;
    const std::vector<uint32_t> sizes = {64, 1000, 1024, 333, 4096};
    struct Segment {
        double bpm;
        uint64_t frames;
    };
    const Segment segments[] = {{133, 5ull * 60 * 48000}, {97.5, 5ull * 60 * 48000}};
    uint64_t t = 0, segment_start = 0;
    double segment_beat = 0.0;
    size_t period = 0;
    int64_t checked = 0;
    for (const Segment& s : segments) {
        const double frames_per_step = rate * 60.0 / (4.0 * s.bpm);
        while (t < segment_start + s.frames) {
            const double beat =
                segment_beat + static_cast<double>(t - segment_start) * s.bpm / (60.0 * rate);
            const StepPlace p = place_steps(beat, s.bpm, rate);
            const uint32_t n = sizes[period++ % sizes.size()];
            // The exact start of the next step, from the segment's own beat.
            const double next =
                (static_cast<double>(p.step + 1) / 4.0 - segment_beat) * 60.0 * rate / s.bpm;
            const auto expected = static_cast<uint64_t>(std::ceil(next - 1e-6)) + segment_start;
            ASSERT_EQ(t + static_cast<uint64_t>(p.to_boundary), expected)
                << "period at frame " << t;
            EXPECT_NEAR(p.step_frames, frames_per_step, 1e-9);
            t += n;
            ++checked;
        }
        segment_beat += static_cast<double>(t - segment_start) * s.bpm / (60.0 * rate);
        segment_start = t;
    }
    EXPECT_GE(t, 10ull * 60 * 48000) << checked << " periods";
}

TEST(BeatAnchor, WholeTickReadingsGiveTheFrameExactBeatUntilALocateOrATempoChange) {
    constexpr double kRate = 44100, kTick = 1.0 / 1920;
    BeatAnchor anchor;
    const auto ticks = [](double beat) {
        return std::floor(beat * 1920) / 1920;
    };  // as BBT truncates
    // Rolling from 0 at 120 BPM: the readings lag by up to a tick, the answer does not.
    for (uint32_t frame = 0; frame < 44100 * 60; frame += 1024) {
        const double exact = frame * 120.0 / (60.0 * kRate);
        ASSERT_NEAR(anchor.beat_at(ticks(exact), frame, 120, kRate, 1.5 * kTick), exact, 1e-9)
            << frame;
    }
    // A locate to beat 64.5: the reading is taken as it is.
    EXPECT_DOUBLE_EQ(anchor.beat_at(64.5, 2'000'000, 120, kRate, 1.5 * kTick), 64.5);
    EXPECT_NEAR(anchor.beat_at(ticks(65.0), 2'000'000 + 22050, 120, kRate, 1.5 * kTick), 65.0,
                1e-9);
    // A new tempo anchors again at the reading.
    EXPECT_DOUBLE_EQ(anchor.beat_at(66.0, 2'000'000 + 44100, 140, kRate, 1.5 * kTick), 66.0);
    // Frame counters wrap.
    anchor.reset();
    EXPECT_DOUBLE_EQ(anchor.beat_at(1.0, 0xFFFFF000u, 120, kRate, 1.5 * kTick), 1.0);
    EXPECT_NEAR(anchor.beat_at(ticks(1.0 + 8192 * 2.0 / kRate), 0x1000u, 120, kRate, 1.5 * kTick),
                1.0 + 8192 * 2.0 / kRate, 1e-9);
}

}  // namespace
}  // namespace midi

namespace midi {
namespace {

// A host's readings as DAWs send them, every block: rounded to a tick, the tempo of the
// block they start, a change inside the last block. Only a locate is a jump.
TEST(BeatAnchor, FollowTakesAHostsRoundedReadingsAsTheSamePositionAndOnlyALocateAsAJump) {
    constexpr double kRate = 48000, kTick = 1.0 / 1920, kBlock = 1024;
    const double coarseness = kTick + 150.0 / (60.0 * kRate);  // a tick and a frame at 150 BPM
    const auto ticks = [](double beat) { return std::round(beat * 1920) / 1920; };
    synth::BeatAnchor anchor;
    EXPECT_TRUE(anchor.follow(0.0, 0, 120, kRate, coarseness).jumped);  // the first reading
    double beat = 0.0, bpm = 120.0;
    uint32_t frame = 0;
    for (int block = 1; block < 2000; ++block) {  // a ramp from 120 to 150 BPM
        beat += bpm * kBlock / (60.0 * kRate);
        frame += static_cast<uint32_t>(kBlock);
        bpm = 120.0 + 30.0 * block / 2000.0;
        const synth::Followed at = anchor.follow(ticks(beat), frame, bpm, kRate, coarseness);
        ASSERT_FALSE(at.jumped) << block;
        ASSERT_NEAR(at.beat, beat, coarseness) << block;
    }
    // A tempo change 300 frames into the last block: the reading is off by what it explains.
    beat += (150.0 * (kBlock - 300) + 97.0 * 300) / (60.0 * kRate);
    frame += static_cast<uint32_t>(kBlock);
    EXPECT_FALSE(anchor.follow(ticks(beat), frame, 97, kRate, coarseness).jumped);
    // Half a beat away is a locate.
    frame += static_cast<uint32_t>(kBlock);
    const synth::Followed located = anchor.follow(beat + 0.5, frame, 97, kRate, coarseness);
    EXPECT_TRUE(located.jumped);
    EXPECT_DOUBLE_EQ(located.beat, beat + 0.5);
}

}  // namespace
}  // namespace midi
