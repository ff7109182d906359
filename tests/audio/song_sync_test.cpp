// The song position follows outside transports, through the rack's MIDI pass as the
// programs run it (compiled once per generation): a JACK transport that rolls from a bar,
// or is located to one while rolling, and a MIDI Song Position Pointer put the song on that
// bar, section included (each section's instruments powered as it says, from the pass
// the move arrives in). The song: bars 1-16 silent, 17-20 everyone plays, 21-24 silent.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/transport/song_player.h"
#include "engine/transport/tempo.h"
#include "engine/voices/rack.h"
#include "rack/midi_rack.h"

namespace SYNTH_NS {
namespace {

constexpr int kPass = 1024;

class NoOut final : public fsound::EventOut {
  public:
    bool send(int, const uint8_t*, int) override { return true; }
};

synth::Arrangement three_sections() {
    synth::Arrangement song;
    synth::Section silent, all;
    silent.patterns.fill(synth::kSilent);
    all.patterns.fill(0);
    silent.bars = 16;
    song.insert(0, silent);
    song.remove(1);
    all.bars = 4;
    song.insert(1, all);
    silent.bars = 4;
    song.insert(2, silent);
    song.mode = synth::SongMode::Song;
    return song;
}

struct Rack {
    std::vector<std::unique_ptr<INSTRUMENT>> owned;
    std::vector<INSTRUMENT*> list;
    Rack() {
        INSTRUMENT::num = 0;
        BPM = 120;
        for (const char* kind : kRack.kinds) owned.push_back(make_instrument(kind));
        for (auto& i : owned) {
            i->recalculate_NoteDur();
            list.push_back(i.get());
        }
        song_edits().replace(three_sections());
    }
    // One pass as an output runs it: the MIDI pass, events, then every instrument renders.
    void pass(MidiRack& midi, const fsound::TransportState* t,
              const std::vector<std::vector<uint8_t>>& events = {}) {
        NoOut out;
        midi.begin_pass(kPass, t, out);
        for (const auto& e : events) midi.event(0, e.data(), static_cast<int>(e.size()));
        std::vector<int16_t> buf(2 * kPass);
        for (INSTRUMENT* i : list) i->callback(nullptr, buf.data(), kPass * 4, nullptr);
    }
    int32_t position() { return song_player().board().position(); }
    int section() { return three_sections().place(position()).section; }
    bool all_powered(int on) {
        for (INSTRUMENT* i : list)
            if (i->Power.get() != on) return false;
        return true;
    }
};

fsound::TransportState at_bar(int bar, bool rolling, uint32_t frame) {
    fsound::TransportState t;
    t.rolling = rolling;
    t.has_bbt = true;
    t.bpm = 120.0;
    t.bar = bar;
    t.frame = frame;
    return t;
}

TEST(SongSync, AJackTransportPutsTheSongOnItsBar) {
    const struct {
        const char* what;
        int from_bar;    // where the transport starts rolling
        int locate_bar;  // where it is then located to while rolling (0: none)
        int section;
        bool plays;
    } cases[] = {
        {"rolls from bar 1", 1, 0, 0, false},
        {"rolls from bar 17", 17, 0, 1, true},
        {"rolls from bar 22", 22, 0, 2, false},
        {"located to bar 17 while rolling", 1, 17, 1, true},
        {"located to bar 21", 18, 21, 2, false},
        {"located back to bar 3", 19, 3, 0, false},
    };
    for (const auto& c : cases) {
        Rack rack;
        MidiRack midi(rack.list, true);
        fsound::TransportState stopped = at_bar(c.from_bar, false, 0);
        rack.pass(midi, &stopped);
        uint32_t frame = 0;
        for (int p = 0; p < 3; ++p, frame += kPass) {
            fsound::TransportState t = at_bar(c.from_bar, true, frame);
            rack.pass(midi, &t);
        }
        int bar = c.from_bar;
        if (c.locate_bar != 0) {
            bar = c.locate_bar;
            fsound::TransportState t = at_bar(bar, true, 100000);
            rack.pass(midi, &t);
        }
        EXPECT_EQ(rack.position() / synth::kStepsPerBar, bar - 1) << c.what;
        EXPECT_EQ(rack.section(), c.section) << c.what;
        EXPECT_TRUE(rack.all_powered(c.plays ? 1 : 0)) << c.what;
    }
}

TEST(SongSync, ASongPositionPointerPutsTheSongOnItsBar) {
    const struct {
        int bar;
        int section;
        bool plays;
    } cases[] = {{17, 1, true}, {20, 1, true}, {21, 2, false}, {2, 0, false}};
    for (const auto& c : cases) {
        Rack rack;
        MidiRack midi(rack.list, false);
        rack.pass(midi, nullptr);
        const int sixteenths = (c.bar - 1) * synth::kStepsPerBar;
        const std::vector<uint8_t> spp{0xF2, static_cast<uint8_t>(sixteenths & 0x7f),
                                       static_cast<uint8_t>(sixteenths >> 7)};
        rack.pass(midi, nullptr, {{0xFC}, spp});
        rack.pass(midi, nullptr);
        EXPECT_EQ(rack.position(), sixteenths) << "bar " << c.bar;
        EXPECT_EQ(rack.section(), c.section) << "bar " << c.bar;
        EXPECT_TRUE(rack.all_powered(c.plays ? 1 : 0)) << "bar " << c.bar;
    }
}

}  // namespace
}  // namespace SYNTH_NS
