// Tempo's one writer: requests from the keys wait for the rendering thread, and a key
// pressed while a clock drives the rack is in force once the clock stops.
#include "engine/transport/tempo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/transport/tempo_owner.h"

namespace SYNTH_NS {
namespace {

class Tempo : public ::testing::Test {
  protected:
    void SetUp() override { BPM = 133; }
    void TearDown() override {
        own_tempo(rack_);
        apply_tempo_requests(rack_);
        BPM = 133;
    }
    OSC osc_;
    TB808 drum_;
    std::vector<INSTRUMENT*> rack_{&osc_, &drum_};
};

TEST_F(Tempo, KeysAreHeardFromTheNextBlockAndKeptThroughAClock) {
    struct Step {
        const char* what;
        void (*act)(const std::vector<INSTRUMENT*>& rack);
        int bpm;         // BPM afterwards
        float note_dur;  // every instrument's NoteDur afterwards
    };
    const Step steps[] = {
        {"a key asks", [](const auto&) { request_tempo_change(1); }, 133, 4973.684f},
        {"the next block applies it", [](const auto& r) { apply_tempo_requests(r); }, 134,
         4936.567f},
        {"a clock at 120 drives", [](const auto& r) { follow_tempo(120, 5600.0f, r); }, 120,
         5600.0f},
        {"two keys under the clock",
         [](const auto& r) {
             request_tempo_change(1);
             request_tempo_change(1);
             apply_tempo_requests(r);
         },
         120, 5600.0f},
        {"the clock stops", [](const auto& r) { own_tempo(r); }, 136,
         44100.0f / (136 * 4.0f / 60.0f)},
        {"nothing waits", [](const auto& r) { apply_tempo_requests(r); }, 136,
         44100.0f / (136 * 4.0f / 60.0f)},
        {"136 presses down stop at 20",
         [](const auto& r) {
             request_tempo_change(-136);
             apply_tempo_requests(r);
         },
         20, 44100.0f / (20 * 4.0f / 60.0f)},
        {"a burst of presses up stops at 300",
         [](const auto& r) {
             request_tempo_change(INT32_MAX);
             request_tempo_change(1);
             apply_tempo_requests(r);
         },
         300, 44100.0f / (300 * 4.0f / 60.0f)},
    };
    for (const Step& s : steps) {
        s.act(rack_);
        EXPECT_EQ(BPM.get(), s.bpm) << s.what;
        EXPECT_FALSE(tempo_driven() && s.bpm != 120) << s.what;
        for (INSTRUMENT* i : rack_) EXPECT_FLOAT_EQ(i->NoteDur.get(), s.note_dur) << s.what;
    }
}

// A rack loaded while a clock (MIDI clock, a Link session) drives the rack: the clock's
// tempo plays on, and the rack's own tempo as loaded is in force once the clock stops or
// the rack leaves the session. Undriven, the loaded tempo is heard from the next block.
TEST_F(Tempo, ARackLoadedUnderAClockKeepsItsTempoForWhenTheClockStops) {
    apply_tempo_requests(rack_);  // a rendering thread runs
    const struct {
        const char* what;
        void (*act)(const std::vector<INSTRUMENT*>& rack);
        int bpm;
    } steps[] = {
        {"a clock at 150 drives", [](const auto& r) { follow_tempo(150, 4410.0f, r); }, 150},
        {"a rack of 100 is loaded", [](const auto&) { set_rack_tempo(100); }, 150},
        {"the clock's next block", [](const auto& r) { follow_tempo(150, 4410.0f, r); }, 150},
        {"the clock stops", [](const auto& r) { own_tempo(r); }, 100},
        {"a rack of 90, undriven", [](const auto&) { set_rack_tempo(90); }, 100},
        {"the next block", [](const auto& r) { apply_tempo_requests(r); }, 90},
        {"a key at the top of the tempo",
         [](const auto& r) {
             set_rack_tempo(INT32_MAX);
             apply_tempo_requests(r);
             request_tempo_change(1);
             apply_tempo_requests(r);
         },
         300},
        {"a rack of 5",
         [](const auto& r) {
             set_rack_tempo(5);
             apply_tempo_requests(r);
         },
         20},
    };
    for (const auto& s : steps) {
        s.act(rack_);
        EXPECT_EQ(BPM.get(), s.bpm) << s.what;
    }
    // The loaded tempo sets every step length when the rendering thread takes it, though
    // the records were loaded with other step lengths.
    for (INSTRUMENT* i : rack_) i->NoteDur = 1234.0f;
    set_rack_tempo(120);
    apply_tempo_requests(rack_);
    for (INSTRUMENT* i : rack_) EXPECT_FLOAT_EQ(i->NoteDur.get(), 5512.5f);
    // A rack saved right after a load, before the next block, keeps the loaded tempo.
    set_rack_tempo(77);
    EXPECT_EQ(tempo_to_save(), 77);
    apply_tempo_requests(rack_);
    EXPECT_EQ(tempo_to_save(), 77);
}

// A song's section with a tempo of its own plays over the rack's own tempo, which comes
// back with the next section that has none and is the one a save keeps; a rack loaded
// meanwhile ends the section's tempo; a clock driving the rack is not overruled.
TEST_F(Tempo, ASectionsTempoPlaysOverTheRacksOwn) {
    apply_tempo_requests(rack_);  // a rendering thread runs
    const struct {
        const char* what;
        void (*act)(const std::vector<INSTRUMENT*>& rack);
        int bpm, saved;
    } steps[] = {
        {"a section at 150", [](const auto& r) { play_section_tempo(150, r); }, 150, 133},
        {"another at 90", [](const auto& r) { play_section_tempo(90, r); }, 90, 133},
        {"one without", [](const auto& r) { play_section_tempo(0, r); }, 133, 133},
        {"a section at 140, then a rack of 100 loaded",
         [](const auto& r) {
             play_section_tempo(140, r);
             set_rack_tempo(100);
             apply_tempo_requests(r);
         },
         100, 100},
        {"a section without after the load", [](const auto& r) { play_section_tempo(0, r); }, 100,
         100},
        {"a clock at 120 drives, a section at 150",
         [](const auto& r) {
             follow_tempo(120, 5512.5f, r);
             play_section_tempo(150, r);
         },
         120, 100},
        {"the clock stops, a section without",
         [](const auto& r) {
             own_tempo(r);
             play_section_tempo(0, r);
         },
         100, 100},
    };
    for (const auto& s : steps) {
        s.act(rack_);
        EXPECT_EQ(BPM.get(), s.bpm) << s.what;
        EXPECT_EQ(tempo_to_save(), s.saved) << s.what;
    }
    for (INSTRUMENT* i : rack_) EXPECT_FLOAT_EQ(i->NoteDur.get(), synth::note_duration(44100, 100));
}

// The keys steering a Link session: within 20 .. 300, and a peer's tempo outside the range
// only moved back towards it.
TEST(KeyedTempo, StaysInTheRangeOrMovesBackTowardsIt) {
    const struct {
        double bpm;
        int delta;
        double to;
    } cases[] = {{133, 1, 134}, {300, 1, 300},  {299.5, 1, 300}, {20, -1, 20}, {20.5, -1, 20},
                 {400, 1, 400}, {400, -1, 399}, {10, -1, 10},    {10, 1, 11},  {133, -500, 20}};
    for (const auto& c : cases)
        EXPECT_EQ(synth::keyed_tempo(c.bpm, c.delta), c.to) << c.bpm << " " << c.delta;
}

}  // namespace
}  // namespace SYNTH_NS
