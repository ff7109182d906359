#include "engine/voices/step_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/voices/notices.h"
#include "render_helpers.h"

namespace SYNTH_NS {
namespace {

class StepClock : public ::testing::Test {
  protected:
    void SetUp() override { BPM = 133; }
    void TearDown() override { BPM = 133; }
};

TEST_F(StepClock, StepLastsTheWholeFramesAboveNoteDur) {
    struct Case {
        int bpm;
        int frames_per_step;
    };
    for (const Case c : {Case{133, 4974}, Case{134, 4937}}) {
        OSC o;
        BPM = c.bpm;
        o.recalculate_NoteDur();
        render(o, c.frames_per_step - 1, 4 * (c.frames_per_step - 1));
        EXPECT_EQ(o.Step.get(), 0) << c.bpm;
        EXPECT_EQ(o.Step_Sample.get(), c.frames_per_step - 1);
        render(o, 1, 4);
        EXPECT_EQ(o.Step.get(), 1) << c.bpm;
        EXPECT_EQ(o.Step_Sample.get(), 0);
    }
}

// The run a block renders up to a step's end is the one frame_passed ends, for step
// lengths and counts where the closed form holds and where it falls back to counting.
TEST_F(StepClock, FramesInStepEndWhereTheStepEnds) {
    const float lengths[] = {0.1f,       4973.68f, 1102.5f,     4974.0f, -0.5f,
                             -132300.0f, 1e7f,     16777216.0f, 3e9f,    std::nanf("")};
    const int counts[] = {0, 5, 4972, 4973, 4974, 16777000, 1 << 30, -3};
    OSC o;
    for (float length : lengths) {
        for (int count : counts) {
            o.NoteDur = length;
            o.Step_Sample = count;
            SYNTH_NS::StepClock clock(o);
            const int n = clock.frames_in_step(256);
            int expected = 1;
            while (!clock.frame_passed() && expected < 256) ++expected;
            EXPECT_EQ(n, expected) << "NoteDur " << length << ", Step_Sample " << count;
        }
    }
}

TEST_F(StepClock, TempoOfZeroOrBelowEndsAStepEveryFrame) {
    for (int bpm : {0, -5}) {
        BPM = bpm;
        TB303 t;
        // 44100 / (-5 * 4 / 60) is -132300. A running frame count exceeds that as well as 0.1, so
        // 3 frames make 3 steps and 13 more complete the 16.
        EXPECT_EQ(t.NoteDur.get(), bpm == 0 ? 0.1f : 44100.0f / (-5.0f * 4.0f / 60.0f));
        render(t, 3, 12);
        EXPECT_EQ(t.Step.get(), 3) << bpm;
        render(t, 13, 52);
        EXPECT_EQ(t.Step.get(), 0) << "16 steps wrap, bpm " << bpm;
    }
}

TEST_F(StepClock, PatternWrapsAfterPatternSizeSteps) {
    TB808 d;
    BPM = 0;
    d.recalculate_NoteDur();
    render(d, 7, 28);
    EXPECT_EQ(d.Step.get(), 7);
    render(d, 1, 4);
    EXPECT_EQ(d.Step.get(), 0);
    d.Step = 300;  // written by a tool: the clock still wraps and no cell outside the bank is read
    render(d, 1, 4);
    EXPECT_EQ(d.Step.get(), 0);
}

#if SYNTH_DESK
struct Notice {
    int code;
    std::string text;
    bool operator==(const Notice& o) const { return code == o.code && text == o.text; }
};
std::ostream& operator<<(std::ostream& os, const Notice& n) {
    return os << n.code << ":" << n.text;
}

class Notices : public StepClock {
  protected:
    void SetUp() override {
        StepClock::SetUp();
        set_notice_hook(&Notices::collect, &got_);
    }
    void TearDown() override {
        // The hook holds a pointer to got_, so it must be gone before this fixture is destroyed.
        set_notice_hook(nullptr, nullptr);
        StepClock::TearDown();
    }
    // Static, because the hook is a plain function pointer; ctx brings back the got_ given in
    // SetUp.
    static void collect(const synth::Notice& n, void* ctx) {
        char text[kNoticeTextSize];
        notice_text(n, text);
        static_cast<std::vector<Notice>*>(ctx)->push_back({n.code, text});
    }
    // Runs `inst` to the frame that ends its last step with the chain on at `pattern`.
    template <typename V>
    void end_pattern(V& inst, int pattern) {
        // One-frame steps let a single frame, rendered from the last step, end the pattern.
        BPM = 0;
        inst.recalculate_NoteDur();
        inst.Pattern_Chain = 1;
        inst.Pattern = pattern;
        inst.Step = inst.Pattern_Size - 1;
        got_.clear();
        render(inst, 1, 4);
    }
    std::vector<Notice> got_;
};

TEST_F(Notices, OrderAtAPatternEndPerVoice) {
    OSC o;
    TB303 t;
    TB808 d;
    end_pattern(o, 4);
    EXPECT_EQ(got_, (std::vector<Notice>{{1, std::to_string(o.id) + "_BEEP_4"},
                                         {0, std::to_string(o.id) + "_BEEP_0"}}));
    EXPECT_EQ(o.Pattern.get(), 5);
    end_pattern(t, 4);
    EXPECT_EQ(got_, (std::vector<Notice>{{1, std::to_string(t.id) + "_BEEP_5"}}));
    end_pattern(d, 4);
    EXPECT_EQ(got_, (std::vector<Notice>{{1, std::to_string(d.id) + "_BEEP_4"},
                                         {0, std::to_string(d.id) + "_BEEP_0"}}));
    EXPECT_EQ(d.Pattern.get(), 5);
}

TEST_F(Notices, StepNoticesCarryTheNewStep) {
    TB808 d;
    // 4096 bytes are 1024 frames, so both step ends fall inside a buffer rather than at its edge.
    render(d, 2 * 4974, 4096);
    ASSERT_EQ(got_.size(), 2u);
    EXPECT_EQ(got_[1], (Notice{0, std::to_string(d.id) + "_BEEP_2"}));
    TB303 t;
    got_.clear();
    render(t, 2 * 4974, 4096);
    EXPECT_TRUE(got_.empty());
}

// The drum goes from 21 back to 0, yet its notice still names 21.
TEST_F(Notices, PatternCountWrapsTheChain) {
    TB808 d;
    end_pattern(d, 21);
    EXPECT_EQ(d.Pattern.get(), 0);
    EXPECT_EQ(got_.front(), (Notice{1, std::to_string(d.id) + "_BEEP_21"}));
    // OSC does not apply Pattern_Count, but the bank ends at its last row.
    OSC o;
    end_pattern(o, 21);
    EXPECT_EQ(o.Pattern.get(), 22);
    end_pattern(o, synth::kLastPattern);
    EXPECT_EQ(o.Pattern.get(), 0);
}

TEST_F(Notices, QueuedPatternBecomesCurrentAtTheNextStep) {
    TB303 t;
    BPM = 0;
    t.recalculate_NoteDur();
    t.Step = 3;
    t.set_Next_Pattern(7);
    render(t, 1, 4);
    EXPECT_EQ(t.Pattern.get(), 7);
    EXPECT_EQ(t.Step.get(), 4);
    EXPECT_EQ(t.Next_Pattern.get(), 0);
    t.set_Next_Pattern(22);  // Pattern_Count: queuing it reaches pattern 0
    render(t, 1, 4);
    EXPECT_EQ(t.Pattern.get(), 0);
    t.set_Next_Pattern(300);  // beyond the bank
    render(t, 1, 4);
    EXPECT_EQ(t.Pattern.get(), 0);
    // Moves off pattern 0 first, or the request for 0 would show no change.
    t.Pattern = 5;
    t.set_Next_Pattern(0);  // the first pattern can be asked for too
    render(t, 1, 4);
    EXPECT_EQ(t.Pattern.get(), 0);
    EXPECT_EQ(t.Next_Pattern.get(), 0);
    OSC o;
    o.recalculate_NoteDur();
    o.set_Next_Pattern(7);  // OSC has one pattern and ignores the queue
    render(o, 1, 4);
    EXPECT_EQ(o.Pattern.get(), 0);
}

TEST_F(Notices, NoHookNoNotice) {
    // Takes out the hook SetUp installed; the three steps rendered below would otherwise fill
    // got_.
    set_notice_hook(nullptr, nullptr);
    TB808 d;
    render(d, 3 * 4974, 65536);
    EXPECT_TRUE(got_.empty());
}
#endif

}  // namespace
}  // namespace SYNTH_NS
