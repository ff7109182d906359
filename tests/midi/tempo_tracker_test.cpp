#include "rack/midi/tempo_tracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace midi {
namespace {

constexpr double kRate = 44100.0;

// Frames per pulse of a tempo: rate x 60 / (24 x bpm).
double pulse_frames(double bpm) { return kRate * 60.0 / (24.0 * bpm); }
double step_frames(double bpm) { return 6.0 * pulse_frames(bpm); }

// Feeds `pulses` pulses at `bpm` from absolute time `t` (fractional frames), each on the
// frame where it falls plus a jitter of +-`jitter` frames; returns the time after them.
double feed(TempoTracker& tracker, double t, double bpm, int pulses, int jitter = 0) {
    static uint32_t seed = 1;
    for (int i = 0; i < pulses; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int j = jitter > 0 ? static_cast<int>((seed >> 16) % (2 * jitter + 1)) - jitter : 0;
        tracker.pulse(static_cast<uint32_t>(static_cast<int64_t>(std::floor(t)) + j));
        t += pulse_frames(bpm);
    }
    return t;
}

double error(const TempoTracker& tracker, double bpm) {
    return std::fabs(tracker.frames_per_step() / step_frames(bpm) - 1.0);
}

TEST(TempoTracker, FollowsEachTempoWithinOnePercentAfterTwoBeats) {
    struct Case {
        double from, to;
    };
    // Big jumps restart the window; 133 -> 140 is a change inside the outlier tolerance.
    for (const Case c : {Case{120, 90}, Case{60, 200}, Case{133, 140}, Case{200, 40}}) {
        TempoTracker tracker;
        double t = feed(tracker, 1000.0, c.from, 2 * 24 + 1);
        EXPECT_LT(error(tracker, c.from), 0.01) << c.from;
        t = feed(tracker, t, c.to, 2 * 24);
        EXPECT_LT(error(tracker, c.to), 0.01) << c.from << " -> " << c.to;
        EXPECT_NEAR(tracker.bpm(44100), c.to, 0.01 * c.to);
    }
}

TEST(TempoTracker, JitterDoesNotWobbleTheStep) {
    TempoTracker tracker;
    double t = feed(tracker, 0.0, 120.0, 48, 44);  // +-1 ms
    double lo = 1e9, hi = 0.0;
    for (int i = 0; i < 24 * 16; ++i) {
        t = feed(tracker, t, 120.0, 1, 44);
        lo = std::fmin(lo, tracker.frames_per_step());
        hi = std::fmax(hi, tracker.frames_per_step());
    }
    // Each pulse may move the step by 6 x 2 x 44 / 24 = 22 frames at most; it stays
    // well inside 1 % of 5512.5 over sixteen beats.
    EXPECT_LT(hi - lo, 0.01 * step_frames(120.0));
    EXPECT_LT(error(tracker, 120.0), 0.005);
}

TEST(TempoTracker, ALostPulseIsAnOutlier) {
    TempoTracker tracker;
    double t = feed(tracker, 0.0, 120.0, 30);
    t += pulse_frames(120.0);  // one pulse missing: a doubled interval
    t = feed(tracker, t, 120.0, 1);
    EXPECT_LT(error(tracker, 120.0), 0.001);
}

TEST(TempoTracker, StopsAfterTheTimeout) {
    struct Case {
        double bpm;
        uint32_t timeout;
    };
    // 4 pulses at 30 BPM (14700 frames) outlast a quarter of a second; at 120 they do not.
    for (const Case c : {Case{120, 11025}, Case{30, 14700}}) {
        TempoTracker tracker(11025);
        EXPECT_FALSE(tracker.locked(0));
        feed(tracker, 0.0, c.bpm, 10);
        const auto last = static_cast<uint32_t>(std::floor(9 * pulse_frames(c.bpm)));
        EXPECT_TRUE(tracker.locked(last - 100)) << "a pulse later in the period";
        EXPECT_TRUE(tracker.locked(last + c.timeout)) << c.bpm;
        EXPECT_FALSE(tracker.locked(last + c.timeout + 1)) << c.bpm;
        // The clock comes back at another tempo: the long gap is no interval.
        const double back = last + 100000.0;
        feed(tracker, back, 90.0, 2);
        EXPECT_TRUE(tracker.locked(static_cast<uint32_t>(back) + 2000));
        EXPECT_LT(error(tracker, 90.0), 0.001);
    }
}

TEST(TempoTracker, FrameCounterMayWrap) {
    TempoTracker tracker;
    feed(tracker, 4294967296.0 - 24 * pulse_frames(100.0), 100.0, 48);
    EXPECT_LT(error(tracker, 100.0), 0.001);
}

TEST(TempoTracker, DuplicatePulsesAreIgnored) {
    TempoTracker tracker;
    double t = 0.0;
    for (int i = 0; i < 48; ++i) {
        tracker.pulse(static_cast<uint32_t>(t));
        tracker.pulse(static_cast<uint32_t>(t));
        t += pulse_frames(120.0);
    }
    EXPECT_LT(error(tracker, 120.0), 0.001);
}

}  // namespace
}  // namespace midi
