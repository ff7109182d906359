// Tempo's one writer: requests from the keys wait for the rendering thread, and a key
// pressed while a clock drives the rack is in force once the clock stops.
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
        int bpm;          // BPM afterwards
        float note_dur;   // every instrument's NoteDur afterwards
    };
    const Step steps[] = {
        {"a key asks", [](const auto&) { request_tempo_change(1); }, 133, 4973.684f},
        {"the next block applies it", [](const auto& r) { apply_tempo_requests(r); }, 134, 4936.567f},
        {"a clock at 120 drives", [](const auto& r) { follow_tempo(120, 5600.0f, r); }, 120, 5600.0f},
        {"two keys under the clock", [](const auto& r) {
             request_tempo_change(1);
             request_tempo_change(1);
             apply_tempo_requests(r);
         }, 120, 5600.0f},
        {"the clock stops", [](const auto& r) { own_tempo(r); }, 136, 44100.0f / (136 * 4.0f / 60.0f)},
        {"nothing waits", [](const auto& r) { apply_tempo_requests(r); }, 136, 44100.0f / (136 * 4.0f / 60.0f)},
        {"down to 0", [](const auto& r) {
             request_tempo_change(-136);
             apply_tempo_requests(r);
         }, 0, 0.1f},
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
        {"a key at the top of the tempo", [](const auto& r) {
             set_rack_tempo(INT32_MAX);
             apply_tempo_requests(r);
             request_tempo_change(1);
             apply_tempo_requests(r);
         }, INT32_MAX},
    };
    for (const auto& s : steps) {
        s.act(rack_);
        EXPECT_EQ(BPM.get(), s.bpm) << s.what;
    }
    // A rack saved right after a load, before the next block, keeps the loaded tempo.
    set_rack_tempo(77);
    EXPECT_EQ(tempo_to_save(), 77);
    apply_tempo_requests(rack_);
    EXPECT_EQ(tempo_to_save(), 77);
}

}  // namespace
}  // namespace SYNTH_NS
