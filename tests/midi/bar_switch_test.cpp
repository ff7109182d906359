// Patterns switched on the bar, on rendered frames, in both programs (the window's bank
// rows, synthterm's bank slots): a pattern queued by a button, a key or a Program Change
// begins on the bar line's first frame, from its first step; a Program Change up to 5 ms
// after the bar line still takes that bar, with the steps on their grid; a later one
// takes the next bar. A power switch queued to the bar is heard from its first frame.
// Shift's next-step switch keeps its meaning.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/transport/tempo.h"
#include "rack/midi/program_change.h"

namespace SYNTH_NS {
namespace {

// A TB808 at 133 BPM: pattern 0 silent, pattern 1 a hit on every step.
struct Drum {
    TB808 d;
    int rendered = 0;
    std::vector<int16_t> left;

    Drum() {
        BPM = 133;
        d.recalculate_NoteDur();
        d.Power = 1;
        d.Pattern_Size = synth::kStepsPerBar;
#if SYNTH_DESK
        for (int s = 0; s < synth::kPatternSteps; ++s) {
            d.Patterns[0][s] = 0;
            d.Patterns[1][s] = 1;
        }
        d.Pattern = 0;
#else
        for (auto& hit : d.Hits) hit = 1;
        d.copy_playing_to(1);
        for (auto& hit : d.Hits) hit = 0;
#endif
        d.Step = 0;
        d.Step_Sample = 0;
    }
    int pattern() const { return d.playing_pattern(); }
    // Renders up to frame `to` (exclusive).
    void render_to(int to) {
        std::vector<int16_t> buf(static_cast<size_t>(to - rendered) * 2);
        d.callback(nullptr, buf.data(), static_cast<int>(buf.size() * 2), nullptr);
        for (size_t i = 0; i < buf.size(); i += 2) left.push_back(buf[i]);
        rendered = to;
    }
    int first_sound(int from = 0) const {
        for (size_t i = static_cast<size_t>(from); i < left.size(); ++i)
            if (left[i] != 0) return static_cast<int>(i);
        return -1;
    }
};

int step_frames() { return static_cast<int>(Drum().d.NoteDur.get()) + 1; }
int bar_frames() { return synth::kStepsPerBar * step_frames(); }

// Where pattern 1's first sound falls when it plays from frame 0.
int onset() {
    Drum ref;
    ref.d.take_pattern_now(1, 0);
    ref.render_to(step_frames());
    return ref.first_sound();
}

TEST(BarSwitch, AQueuedPatternBeginsOnTheBarsFirstFrame) {
    const int bar = bar_frames();
    const struct {
        const char* what;
        int at;      // frame of the request
        bool shift;  // next step instead of the bar
        int sound;   // first frame heard
    } cases[] = {
        {"queued at the song's start", 0, false, bar},
        {"queued mid-bar", 1000, false, bar},
        {"queued on the bar's last frame", bar - 1, false, bar},
        {"queued by Program Change mid-bar", 30000, false, bar},
#if SYNTH_DESK
        {"Shift: at the next step", 1000, true, step_frames()},
#endif
    };
    for (const auto& c : cases) {
        Drum drum;
        drum.render_to(c.at);
        if (c.shift) {
#if SYNTH_DESK
            drum.d.set_Next_Pattern(1);
#endif
        } else if (c.at == 30000)
            ASSERT_TRUE(program_change(drum.d, 1));
        else
            drum.d.queue_pattern_to_bar(1);
        drum.render_to(2 * bar);
        EXPECT_EQ(drum.first_sound(), c.sound + onset()) << c.what;
        EXPECT_EQ(drum.pattern(), 1) << c.what;
    }
}

TEST(BarSwitch, AProgramChangeUpTo5msLateTakesThatBar) {
    const int bar = bar_frames();
    ASSERT_EQ(late_program_frames(), 220);  // 5 ms at 44100 Hz
    Drum ref;
    ref.d.take_pattern_now(1, 0);
    ref.render_to(bar + step_frames() + 10);
    const struct {
        int late;  // frames after the bar line's first frame
        bool takes_the_bar;
    } cases[] = {{0, true}, {1, true}, {100, true}, {220, true}, {221, false}, {2000, false}};
    for (const auto& c : cases) {
        Drum drum;
        drum.render_to(bar + c.late);
        ASSERT_TRUE(program_change(drum.d, 1));
        drum.render_to(bar + step_frames() + 10);
        if (c.takes_the_bar) {
            // Heard from the frame after it arrived, in the bar's first step; the next step
            // begins on the grid, as in a drum that played the pattern all along.
            EXPECT_EQ(drum.first_sound(), bar + c.late + 1) << c.late;
            EXPECT_EQ(drum.pattern(), 1) << c.late;
            EXPECT_EQ(drum.d.Step.get(), ref.d.Step.get()) << c.late;
            EXPECT_EQ(drum.d.Step_Sample.get(), ref.d.Step_Sample.get()) << c.late;
        } else {
            EXPECT_EQ(drum.first_sound(), -1) << c.late;
            drum.render_to(3 * bar);
            EXPECT_EQ(drum.first_sound(), 2 * bar + onset()) << c.late;
        }
    }
}

TEST(BarSwitch, APowerSwitchQueuedToTheBarIsHeardFromItsFirstFrame) {
    const int bar = bar_frames();
    const struct {
        const char* what;
        bool on_before;
        int at;  // frame of the request
        bool on;
    } cases[] = {
        {"off, mid-bar", true, 1000, false},
        {"off, on the bar's last frame", true, bar - 1, false},
        {"on, mid-bar", false, 1000, true},
        {"on, at the song's start", false, 0, true},
    };
    for (const auto& c : cases) {
        Drum drum;
        drum.d.take_pattern_now(1, 0);
        drum.d.Power = c.on_before ? 1 : 0;
        drum.render_to(c.at);
        drum.d.queue_power_to_bar(c.on);
        EXPECT_EQ(drum.d.queued_power(), c.on ? 1 : 0) << c.what;
        drum.render_to(2 * bar);
        EXPECT_EQ(drum.d.Power.get(), c.on ? 1 : 0) << c.what;
        EXPECT_EQ(drum.d.queued_power(), -1) << c.what;
        if (c.on) {
            EXPECT_EQ(drum.first_sound(), bar + onset()) << c.what;
        } else {
            int last = -1;
            for (int i = 0; i < 2 * bar; ++i)
                if (drum.left[static_cast<size_t>(i)] != 0) last = i;
            EXPECT_GE(last, bar - step_frames()) << c.what << ": the bar before plays on";
            EXPECT_LT(last, bar) << c.what;
        }
    }
}

}  // namespace
}  // namespace SYNTH_NS
