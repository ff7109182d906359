#include "console/key_map.h"

#include <gtest/gtest.h>

#include <memory>

#include "console/compose_keys.h"
#include "engine/compose/note_names.h"
#include "engine/transport/play_state.h"
#include "engine/transport/tempo_owner.h"
#include "rack/midi/recording.h"

namespace console {
namespace {

using namespace term;

// The rack in list order: TB808 B, TB808 A, TB303 B, TB303 A, OSC.
class KeyMap : public ::testing::Test {
  protected:
    void SetUp() override {
        BPM = 133;
        rack_.list = {&d2_, &d1_, &t2_, &t1_, &o_};
    }
    void TearDown() override { BPM = 133; }
    void press(INSTRUMENT& selected, int key) { apply_key(rack_, selected, Key{Key::Plain, key}); }
    void fkey(INSTRUMENT& selected, int code) {
        apply_key(rack_, selected, Key{Key::Prefixed, code});
    }

    TB808 d2_, d1_;
    TB303 t2_, t1_;
    OSC o_;
    Rack rack_;
};

TEST_F(KeyMap, KeysMatchingSeveralTablesRunAllTheirRows) {
    const float step14 = t1_.Notes[14], step15 = t1_.Notes[15], step8 = t1_.Notes[8];
    press(t1_, 'j');
    EXPECT_EQ(t1_.Distort_Level.get(), 1.0f - 0.1f);
    EXPECT_EQ(t1_.Notes[14].get(), step14 + 1.0f);
    press(t1_, 'k');
    EXPECT_EQ(t1_.Notes[15].get(), step15 + 1.0f);
    press(t1_, 'q');
    EXPECT_EQ(t1_.Notes[8].get(), step8 + 1.0f);
    press(t1_, 'Q');
    EXPECT_EQ(t1_.Notes[8].get(), step8);

    press(o_, 'q');  // the first oscillator's toggle, no note
    EXPECT_EQ(o_.OSC1_Toggle.get(), 0);
    press(d1_, 'q');  // nothing on a drum
    for (int s = 0; s < 8; ++s) EXPECT_EQ(d1_.Hits[s].get(), 0);
}

TEST_F(KeyMap, SameKeyDifferentVoices) {
    press(d1_, '9');
    EXPECT_EQ(d1_.DRUM_FACTOR_1.get(), 1400);
    press(t1_, '9');
    EXPECT_EQ(t1_.PARAM_1.get(), 1.0f + 0.01f);
    press(o_, '9');
    EXPECT_EQ(o_.OSC1_FACTOR.get(), 1.0f - 0.3f);
    press(d1_, 'e');
    press(d1_, 'i');
    EXPECT_EQ(d1_.Hits[2].get(), 1);
    EXPECT_EQ(d1_.Hits[7].get(), 1);
    press(d1_, 'e');
    EXPECT_EQ(d1_.Hits[2].get(), 0);
    const float note = o_.Notes[7];
    press(o_, 'I');
    EXPECT_EQ(o_.Notes[7].get(), note - 1.0f);
}

TEST_F(KeyMap, EveryKindRows) {
    struct Case {
        int key;
        bool (*check)(const INSTRUMENT&);
    };
    const Case cases[] = {
        {'+', [](const INSTRUMENT& i) { return i.Filter_HiCutOff == 1100; }},
        {'-', [](const INSTRUMENT& i) { return i.Filter_HiCutOff == 1300; }},
        {'b', [](const INSTRUMENT& i) { return i.Volume == 0.5f + 0.01f; }},
        {'n', [](const INSTRUMENT& i) { return i.Volume == 0.5f - 0.01f; }},
        {'/', [](const INSTRUMENT& i) { return i.Filter_Level == 2.0f; }},
        {'*', [](const INSTRUMENT& i) { return i.Filter_Level == 0.0f; }},
        {'c', [](const INSTRUMENT& i) { return i.Enveloppe_Level == 1.0f - 0.1f; }},
        {'v', [](const INSTRUMENT& i) { return i.Enveloppe_Level == 1.0f + 0.1f; }},
        {':', [](const INSTRUMENT& i) { return i.Distort == 1; }},
        {'.', [](const INSTRUMENT& i) { return i.Filter == 1; }},
        {'0', [](const INSTRUMENT& i) { return i.Power == 1; }},
        {'3', [](const INSTRUMENT& i) { return i.Enveloppe == 1; }},
    };
    for (const Case& c : cases) {
        TB808 fresh;
        press(fresh, c.key);
        EXPECT_TRUE(c.check(fresh)) << static_cast<char>(c.key);
    }
}

TEST_F(KeyMap, PrefixedKeysMatchNothingElse) {
    fkey(o_, kF5);
    fkey(o_, kF7);
    EXPECT_EQ(o_.DISTORT_PARAM_1.get(), 1.0f + 0.1f);
    EXPECT_EQ(o_.DISTORT_PARAM_2.get(), 0.1f + 1.0f);
    fkey(o_, kF6);
    fkey(o_, kF8);
    EXPECT_EQ(o_.DISTORT_PARAM_1.get(), 1.0f + 0.1f - 0.1f);
    fkey(o_, '0');  // a prefixed "0" is not the power key
    fkey(o_, '\t');
    EXPECT_EQ(o_.Power.get(), 0);
    EXPECT_EQ(rack_.selector, 0);
}

TEST_F(KeyMap, SelectionQuitAndTempo) {
    press(o_, '\t');
    EXPECT_EQ(rack_.selector, 1);
    press(o_, 'X');
    EXPECT_TRUE(rack_.running);
    press(o_, 'x');
    EXPECT_FALSE(rack_.running);

    // The keys only ask: the audio thread applies the tempo before its next block.
    press(o_, 'l');
    EXPECT_EQ(BPM.get(), 133);
    apply_tempo_requests(rack_.list);
    EXPECT_EQ(BPM.get(), 134);
    for (INSTRUMENT* i : rack_.list) EXPECT_FLOAT_EQ(i->NoteDur.get(), 4936.567f);
    // The tempo stays within 20 .. 300 however many presses.
    for (int n = 0; n < 135; ++n) press(d1_, 'm');
    apply_tempo_requests(rack_.list);
    EXPECT_EQ(BPM.get(), 20);
    EXPECT_EQ(d2_.NoteDur.get(), 33075.0f);
    for (int n = 0; n < 300; ++n) press(d1_, 'l');
    apply_tempo_requests(rack_.list);
    EXPECT_EQ(BPM.get(), 300);
    EXPECT_EQ(d2_.NoteDur.get(), 2205.0f);

    // "p" asks the audio thread to stop, and to play again once it has stopped.
    set_play_state(PlayState::Playing);
    press(t1_, 'p');
    EXPECT_EQ(take_play_request(), PlayRequest::Stop);
    set_play_state(PlayState::StoppedByMidi);
    press(t1_, 'p');
    EXPECT_EQ(take_play_request(), PlayRequest::Play);
    set_play_state(PlayState::Playing);
}

// "w" arms only the selected instrument; space is a rest of step entry only while it is
// armed and the rack is stopped (a rest on a drum clears the hit).
TEST_F(KeyMap, ArmAndRestKeys) {
    press(d1_, 'w');
    EXPECT_TRUE(record_armed(d1_));
    EXPECT_FALSE(record_armed(d2_));
    const struct {
        const char* what;
        bool armed;
        PlayState state;
        float step0_after;
        int entry_after;
    } cases[] = {
        {"armed, stopped", true, PlayState::Stopped, 0.0f, 1},
        {"armed, stopped by MIDI", true, PlayState::StoppedByMidi, 0.0f, 1},
        {"armed, playing", true, PlayState::Playing, 1.0f, 0},
        {"not armed, stopped", false, PlayState::Stopped, 1.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        set_record_armed(d1_, false);
        apply_captured(rack_.list);
        set_record_armed(d1_, c.armed);
        apply_captured(rack_.list);  // arming seen: entry on the first step
        d1_.Hits[0] = 1;
        set_play_state(c.state);
        press(d1_, ' ');
        EXPECT_EQ(static_cast<float>(d1_.Hits[0].get()), c.step0_after);
        if (c.armed) {
            EXPECT_EQ(entry_step(d1_), c.entry_after);
        }
    }
    set_play_state(PlayState::Playing);
    set_record_armed(d1_, true);
    press(d1_, 'w');
    EXPECT_FALSE(record_armed(d1_));
}

}  // namespace
}  // namespace console

namespace console {
namespace {

// Note mode: the step keys move a semitone (from off the grid to the nearest note in
// that direction); every pattern change, a tool's too, undoes in turn.
TEST_F(KeyMap, NoteModeSemitonesToolsAndUndo) {
    t1_.Notes[0] = 110.0f;
    t1_.Notes[1] = 65.0f;
    press(t1_, 'a');  // 1 Hz, as always
    EXPECT_EQ(t1_.Notes[0].get(), 111.0f);
    press(t1_, 'o');
    ASSERT_TRUE(note_mode());
    struct Case {
        int key;
        int step;
        float hz;
    };
    const Case cases[] = {
        {'z', 1, synth::note_hz(36)},  // 65 Hz up to C2
        {'z', 1, synth::note_hz(37)}, {'Z', 1, synth::note_hz(36)},
        {'a', 0, synth::note_hz(46)},  // 111 Hz up to A#2
        {'A', 0, synth::note_hz(45)},
    };
    for (const Case& c : cases) {
        press(t1_, c.key);
        EXPECT_EQ(t1_.Notes[c.step].get(), c.hz) << static_cast<char>(c.key);
    }
    press(t1_, ')');  // transpose a semitone up
    EXPECT_EQ(t1_.Notes[0].get(), synth::note_hz(46));
    press(t1_, 'o');
    ASSERT_FALSE(note_mode());

    press(t1_, 'B');  // undo the transposition, then the last key
    EXPECT_EQ(t1_.Notes[0].get(), synth::note_hz(45));
    press(t1_, 'B');
    EXPECT_EQ(t1_.Notes[0].get(), synth::note_hz(46));
    for (int i = 0; i < 5; ++i) press(t1_, 'B');
    EXPECT_EQ(t1_.Notes[0].get(), 110.0f);
    EXPECT_EQ(t1_.Notes[1].get(), 65.0f);
    press(t1_, 'N');
    EXPECT_EQ(t1_.Notes[0].get(), 111.0f);
    EXPECT_EQ(o_.Notes[0].get(), OSC().Notes[0].get()) << "the history is the instrument's own";
}

}  // namespace
}  // namespace console
