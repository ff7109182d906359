// Patterns switched on the bar, on rendered frames: a pattern queued by a button or a
// Program Change begins on the bar line's first frame, from its first step; a Program
// Change up to 5 ms after the bar line still takes that bar, with the steps on their grid;
// a later one takes the next bar. Shift's next-step switch keeps its meaning.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/transport/tempo.h"
#include "rack/midi/program_change.h"

namespace SYNTH_NS {
namespace {

#if SYNTH_DESK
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
        for (int s = 0; s < synth::kPatternSteps; ++s) {
            d.Patterns[0][s] = 0;
            d.Patterns[1][s] = 1;
        }
        d.Pattern = 0;
        d.Step = 0;
        d.Step_Sample = 0;
    }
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
    ref.d.Pattern = 1;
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
        {"Shift: at the next step", 1000, true, step_frames()},
    };
    for (const auto& c : cases) {
        Drum drum;
        drum.render_to(c.at);
        if (c.shift)
            drum.d.set_Next_Pattern(1);
        else if (c.at == 30000)
            ASSERT_TRUE(program_change(drum.d, 1));
        else
            drum.d.queue_pattern_to_bar(1);
        drum.render_to(2 * bar);
        EXPECT_EQ(drum.first_sound(), c.sound + onset()) << c.what;
        EXPECT_EQ(drum.d.Pattern.get(), 1) << c.what;
    }
}

TEST(BarSwitch, AProgramChangeUpTo5msLateTakesThatBar) {
    const int bar = bar_frames();
    ASSERT_EQ(late_program_frames(), 220);  // 5 ms at 44100 Hz
    Drum ref;
    ref.d.Pattern = 1;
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
            EXPECT_EQ(drum.d.Pattern.get(), 1) << c.late;
            EXPECT_EQ(drum.d.Step.get(), ref.d.Step.get()) << c.late;
            EXPECT_EQ(drum.d.Step_Sample.get(), ref.d.Step_Sample.get()) << c.late;
        } else {
            EXPECT_EQ(drum.first_sound(), -1) << c.late;
            drum.render_to(3 * bar);
            EXPECT_EQ(drum.first_sound(), 2 * bar + onset()) << c.late;
        }
    }
}
#endif

}  // namespace
}  // namespace SYNTH_NS
