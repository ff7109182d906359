// Recorded knob moves through the engine: a filter sweep made with the keys' own edit path
// while the song plays is played back on every later pass exactly as it was heard, and
// a fresh rack given only the lanes renders the same samples; clearing and undo of a
// clear and of a recorded pass; nothing recorded while the song stands still.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/compose/automation_player.h"
#include "engine/compose/sound_edits.h"
#include "engine/tables/field_payload.h"
#include "engine/tables/param_table.h"
#include "engine/transport/play_state.h"
#include "render_helpers.h"

namespace SYNTH_NS {
namespace {

constexpr int kBlock = 256;
// A step of 4096 frames: a 16-step pass is 256 whole blocks, so every pass meets the
// blocks at the same positions.
constexpr float kNoteDur = 4095.5f;
constexpr int kPassBlocks = 256;

struct Pass {
    std::vector<int16_t> samples;
    std::vector<float> cut;  // the cut-off each block played with
};

class AutomationPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        prepare(bass_);
        start_ = encode_fields(bass_);
        automation::set_rack({&bass_});
        automation::replace({});
        set_play_state(PlayState::Playing);
    }
    void TearDown() override {
        automation::set_recording(false);
        automation::replace({});
        automation::set_rack({});
        set_play_state(PlayState::Playing);
    }

    static void prepare(TB303& bass) {
        bass.id = 0;
        chain_off(bass);
        bass.Filter = 1;
        bass.NoteDur = kNoteDur;
        bass.Step = 0;
        bass.Step_Sample = 0;
    }

    const ParamRow& cut_row() const { return *find_param("TB303", "Filter_HiCutOff"); }

    // One pass, block by block; `move(block)` runs before the block, as a key pressed then.
    template <typename Move>
    Pass play(TB303& bass, Move move) {
        Pass p;
        for (int b = 0; b < kPassBlocks; ++b) {
            move(b);
            const std::vector<int16_t> s = render(bass, kBlock, kBlock * 4);
            p.samples.insert(p.samples.end(), s.begin(), s.end());
            p.cut.push_back(bass.Filter_HiCutOff.get());
            if (b % 8 == 7) automation::pump();
        }
        automation::pump();
        return p;
    }
    Pass play(TB303& bass) {
        return play(bass, [](int) {});
    }

    // The keys' path: one press of the cut-off key through the sound edits.
    void press(TB303& bass, bool raise) {
        const ParamRow& row = cut_row();
        sound_edits().edit(bass, [&] { (raise ? row.raise : row.lower)(bass); });
    }

    // A sweep down by 20 presses, one every 8 blocks from block 40.
    Pass record_sweep(bool down = true) {
        automation::set_recording(true);
        Pass p = play(bass_, [&](int b) {
            if (b >= 40 && b < 200 && b % 8 == 0) press(bass_, down);
        });
        automation::set_recording(false);
        return p;
    }

    // Another instrument as bass_ was before it played (its own notes otherwise differ).
    void same_start(TB303& other) const {
        FieldPayload payload;
        ASSERT_EQ(decode_fields(start_.data(), start_.size(), &payload), "");
        apply_fields(other, payload);
        prepare(other);
    }

    TB303 bass_;
    std::vector<uint8_t> start_;
};

TEST_F(AutomationPlay, ASweepPlaysBackOnEveryPassAsItWasHeard) {
    const float start = bass_.Filter_HiCutOff.get();
    const Pass heard = record_sweep();
    ASSERT_NE(heard.cut.back(), start) << "the presses moved the cut-off";
    ASSERT_EQ(automation::lanes().lanes().size(), 1u);
    for (int pass = 2; pass <= 3; ++pass) {
        const Pass again = play(bass_);
        EXPECT_EQ(again.cut, heard.cut) << "pass " << pass;
    }
    // A rack that only has the lanes renders, pass for pass, what was heard live.
    TB303 fresh;
    same_start(fresh);
    automation::set_rack({&fresh});
    const Pass replay = play(fresh);
    EXPECT_EQ(replay.cut, heard.cut);
    EXPECT_EQ(replay.samples, heard.samples);
}

TEST_F(AutomationPlay, ClearAndUndoTakeTheLaneAwayAndBack) {
    const Pass heard = record_sweep();
    const float end = heard.cut.back();
    struct Case {
        const char* name;
        int (*clear)();
    } cases[] = {
        {"the parameter", [] { return automation::clear_param(0, 0, "Filter_HiCutOff"); }},
        {"the instrument", [] { return automation::clear_instrument(0, 0); }},
        {"the section", [] { return automation::clear_section(0); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.clear(), 1) << c.name;
        EXPECT_TRUE(automation::lanes().empty()) << c.name;
        const Pass cleared = play(bass_);
        EXPECT_EQ(cleared.cut, std::vector<float>(kPassBlocks, end)) << c.name;
        ASSERT_TRUE(automation::undo()) << c.name;
        EXPECT_EQ(play(bass_).cut, heard.cut) << c.name;
    }
}

TEST_F(AutomationPlay, UndoTakesBackARecordedPass) {
    const Pass first = record_sweep(true);
    const synth::Automation after_first = automation::lanes();
    const Pass second = record_sweep(false);
    EXPECT_NE(second.cut, first.cut);
    EXPECT_EQ(play(bass_).cut, second.cut) << "the second pass replaced the first";
    ASSERT_TRUE(automation::undo());
    EXPECT_EQ(automation::lanes(), after_first);
    EXPECT_EQ(play(bass_).cut, first.cut);
    ASSERT_TRUE(automation::undo());
    EXPECT_TRUE(automation::lanes().empty());
    EXPECT_FALSE(automation::undo());
}

TEST_F(AutomationPlay, NothingIsRecordedWhileTheSongStandsOrRecordingIsOff) {
    set_play_state(PlayState::Stopped);
    automation::set_recording(true);
    press(bass_, false);
    automation::set_recording(false);
    set_play_state(PlayState::Playing);
    play(bass_, [&](int b) {
        if (b == 10) press(bass_, false);
    });
    EXPECT_TRUE(automation::lanes().empty());
}

}  // namespace
}  // namespace SYNTH_NS
