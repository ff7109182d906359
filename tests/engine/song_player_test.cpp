// The song player on rendered passes: at every bar line each instrument plays the pattern
// of the section that bar belongs to (silent ones powered off, on again after), sections
// and loops in order, a section's tempo for its bars only; a locate lands in its section.
#include "engine/transport/song_player.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/transport/external_control.h"
#include "engine/transport/tempo.h"
#include "engine/transport/tempo_owner.h"

namespace SYNTH_NS {
namespace {

constexpr int kPass = 1000;  // frames rendered between two of the player's passes

struct Rack {
    std::vector<std::unique_ptr<INSTRUMENT>> owned;
    std::vector<INSTRUMENT*> list;
    SongPlayer player;
    std::vector<uint8_t> buffer = std::vector<uint8_t>(kPass * 4);

    Rack() {
        INSTRUMENT::num = 0;
        BPM = 133;
        owned.push_back(std::make_unique<TB808>());  // id 0
        owned.push_back(std::make_unique<TB303>());  // id 1
        for (auto& i : owned) {
            i->Pattern_Size = synth::kStepsPerBar;
            i->Power = 1;
            i->recalculate_NoteDur();
            list.push_back(i.get());
        }
    }
    void play(const synth::Arrangement& song) {
        player.board().publish(song);
        player.locate(0, list);
    }
    // One pass: the player, then every instrument renders kPass frames.
    void pass() {
        player.pass(list);
        for (INSTRUMENT* i : list) i->callback(nullptr, buffer.data(), kPass * 4, nullptr);
    }
    struct Bar {
        int position, drum, bass, drum_power, bass_power, bpm;
        bool operator==(const Bar& o) const {
            return position == o.position && drum == o.drum && bass == o.bass &&
                   drum_power == o.drum_power && bass_power == o.bass_power && bpm == o.bpm;
        }
    };
    // What plays at the first pass of each of the next `bars` bars.
    std::vector<Bar> bars(int count) {
        std::vector<Bar> seen;
        int last = -1;
        while (static_cast<int>(seen.size()) < count) {
            player.pass(list);
            const int position = player.board().position();
            if (position / synth::kStepsPerBar != last) {
                last = position / synth::kStepsPerBar;
                seen.push_back({position, list[0]->playing_pattern(), list[1]->playing_pattern(),
                                list[0]->Power.get(), list[1]->Power.get(), BPM.get()});
            }
            for (INSTRUMENT* i : list) i->callback(nullptr, buffer.data(), kPass * 4, nullptr);
        }
        return seen;
    }
};

// A: 1 bar, drum 1 and bass 2; B: 2 bars, drum 2, bass silent; C: 1 bar at 150 BPM,
// drum 0, bass 1.
synth::Arrangement song() {
    synth::Arrangement a;
    a.set_pattern(0, 0, 1);
    a.set_pattern(0, 1, 2);
    synth::Section b, c;
    b.bars = 2;
    b.patterns = {2, synth::kSilent};
    c.patterns = {0, 1};
    c.tempo = 150;
    a.insert(1, b);
    a.insert(2, c);
    a.mode = synth::SongMode::Song;
    return a;
}

TEST(SongPlayer, EveryBarPlaysItsSectionsPatterns) {
    using Bar = Rack::Bar;
    // Each bar's first step: the bar line itself (the pass that begins it may be a step in).
    const auto at = [](int bar) { return bar * synth::kStepsPerBar; };
    const struct {
        const char* what;
        bool looping;
        int first, last;
        std::vector<Bar> want;
    } cases[] = {
        {"the whole song, twice",
         false,
         0,
         0,
         {{at(0), 1, 2, 1, 1, 133},
          {at(1), 2, 2, 1, 0, 133},
          {at(2), 2, 2, 1, 0, 133},
          {at(3), 0, 1, 1, 1, 150},
          {at(0), 1, 2, 1, 1, 133},
          {at(1), 2, 2, 1, 0, 133}}},
        {"section B looped",
         true,
         1,
         1,
         {{at(0), 1, 2, 1, 1, 133},
          {at(1), 2, 2, 1, 0, 133},
          {at(2), 2, 2, 1, 0, 133},
          {at(1), 2, 2, 1, 0, 133},
          {at(2), 2, 2, 1, 0, 133}}},
        {"B and C looped",
         true,
         1,
         2,
         {{at(0), 1, 2, 1, 1, 133},
          {at(1), 2, 2, 1, 0, 133},
          {at(2), 2, 2, 1, 0, 133},
          {at(3), 0, 1, 1, 1, 150},
          {at(1), 2, 1, 1, 0, 133}}},
    };
    for (const auto& c : cases) {
        Rack rack;
        synth::Arrangement s = song();
        ASSERT_TRUE(s.set_loop(c.looping, c.first, c.last));
        rack.play(s);
        const std::vector<Bar> got = rack.bars(static_cast<int>(c.want.size()));
        for (size_t n = 0; n < got.size(); ++n)
            EXPECT_TRUE(got[n] == c.want[n])
                << c.what << ", bar " << n << ": position " << got[n].position << " drum "
                << got[n].drum << " bass " << got[n].bass << " powers " << got[n].drum_power
                << got[n].bass_power << " at " << got[n].bpm;
    }
    play_section_tempo(0, {});
}

// Song mode switched on mid-bar takes over at the next bar line, as a pattern key would;
// MIDI Start or the play key begin the bar count (and in song mode the song) again.
TEST(SongPlayer, SongModeBeginsOnTheNextBarLine) {
    using Bar = Rack::Bar;
    Rack rack;
    synth::Arrangement patterns = song();
    patterns.mode = synth::SongMode::Pattern;
    rack.play(patterns);
    for (int n = 0; n < 100; ++n) rack.pass();  // into bar 2 (B), the patterns as they were
    EXPECT_EQ(rack.list[0]->playing_pattern(), 0);
    rack.player.board().publish(song());
    const std::vector<Bar> got = rack.bars(2);
    // Bar 2 goes on as it was (the patterns 0); bar 3, B's second, takes B's patterns.
    EXPECT_EQ(got[0].position / synth::kStepsPerBar, 1);
    EXPECT_EQ(got[0].drum, 0);
    const Bar want{32, 2, 0, 1, 0, 133};
    EXPECT_TRUE(got[1] == want) << "position " << got[1].position << " drum " << got[1].drum
                                << " bass " << got[1].bass << " powers " << got[1].drum_power
                                << got[1].bass_power;
    // The play key: from the first bar of the play-from section.
    synth::Arrangement from_c = song();
    from_c.set_play_from(2);
    rack.player.board().publish(from_c);
    for (INSTRUMENT* i : rack.list) begin_step(*i, 0, true);
    rack.player.restart(rack.list);
    EXPECT_EQ(rack.player.board().position(), 3 * synth::kStepsPerBar);
    EXPECT_EQ(rack.list[1]->playing_pattern(), 1);
    EXPECT_EQ(BPM.get(), 150);
    // In pattern mode the bar count starts again at bar 1 with the next boundary.
    rack.player.board().publish(patterns);
    for (INSTRUMENT* i : rack.list) begin_step(*i, 0, true);
    rack.player.restart(rack.list);
    rack.pass();
    rack.pass();
    EXPECT_EQ(rack.player.board().position(), 0);
    play_section_tempo(0, {});
}

TEST(SongPlayer, ALocateLandsInItsSection) {
    Rack rack;
    rack.play(song());
    rack.pass();
    rack.player.locate(3 * synth::kStepsPerBar + 5, rack.list);
    EXPECT_EQ(rack.player.board().position(), 53);
    EXPECT_EQ(rack.list[0]->playing_pattern(), 0);
    EXPECT_EQ(rack.list[1]->playing_pattern(), 1);
    EXPECT_EQ(rack.list[0]->Step.get(), 5);
    EXPECT_EQ(rack.list[0]->bar_step(), 5);
    EXPECT_EQ(BPM.get(), 150);
    rack.player.locate(16, rack.list);  // into B: the bass silent, the rack's tempo again
    EXPECT_EQ(rack.list[1]->Power.get(), 0);
    EXPECT_EQ(BPM.get(), 133);
    // In pattern mode a locate moves the steps and the position only: the bass stays on
    // the pattern it played last (C's), powered as the keys left it.
    synth::Arrangement patterns = song();
    patterns.mode = synth::SongMode::Pattern;
    rack.player.board().publish(patterns);
    rack.list[1]->Power = 1;
    rack.player.locate(3 * synth::kStepsPerBar, rack.list);
    EXPECT_EQ(rack.list[1]->playing_pattern(), 1);
    EXPECT_EQ(rack.list[1]->Power.get(), 1);
    EXPECT_EQ(rack.list[1]->Step.get(), 0);
    EXPECT_EQ(BPM.get(), 133);
}

}  // namespace
}  // namespace SYNTH_NS
