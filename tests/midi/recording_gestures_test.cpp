// A keyboard's touch recorded into a bass line, through the rack's MIDI as the rendering
// thread gets it: a hard key is an accent, a key pressed while another is held makes the
// step before slide into it, and each note is one edit for undo.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/compose/pattern_edits.h"
#include "engine/compose/step_attrs.h"
#include "engine/transport/play_state.h"
#include "rack/midi/recording.h"
#include "rack/midi_rack.h"

namespace SYNTH_NS {
namespace {

struct NoOut final : fsound::EventOut {
    bool send(int, const uint8_t*, int) override { return true; }
};

TEST(RecordingGestures, VelocityAccentsAndOverlapSlides) {
    TB303 bass;  // on the channel of its id
    std::vector<INSTRUMENT*> list{&bass};
    MidiRack midi(list, false);
    NoOut out;
    set_play_state(PlayState::Stopped);  // step entry: one note a step
    bass.Pattern_Size = 4;
    set_record_armed(bass, true);
    apply_captured(list);
    const uint8_t ch = static_cast<uint8_t>(bass.id & 0x0f);
    struct Event {
        uint8_t status, key, velocity;
    };
    // Step 0 hard; step 1 pressed while step 0's key is held (a slide from 0 into 1); step 2
    // after both were let go, soft.
    const Event events[] = {
        {0x90, 45, 127}, {0x90, 47, 90}, {0x80, 45, 0},
        {0x80, 47, 0},   {0x90, 48, 64}, {0x80, 48, 0},
    };
    midi.begin_pass(256, nullptr, out);
    int frame = 0;
    for (const Event& e : events) {
        const uint8_t bytes[3] = {static_cast<uint8_t>(e.status | ch), e.key, e.velocity};
        midi.event(frame += 10, bytes, 3);
    }
    bass.attrs(2) = synth::kTie;  // a new note clears what the step held
    ASSERT_TRUE(apply_captured(list));
    EXPECT_EQ(bass.attrs(0).get(), synth::kAccent | synth::kSlide);
    EXPECT_EQ(bass.attrs(1).get(), 0);
    EXPECT_EQ(bass.attrs(2).get(), 0);
    EXPECT_EQ(bass.attrs(3).get(), 0);
    // The second note's edit held the slide it set: undo takes both back.
    ASSERT_TRUE(pattern_edits().undo(bass));
    ASSERT_TRUE(pattern_edits().undo(bass));
    EXPECT_EQ(bass.attrs(0).get(), synth::kAccent);
    set_record_armed(bass, false);
    set_play_state(PlayState::Playing);
}

}  // namespace
}  // namespace SYNTH_NS
