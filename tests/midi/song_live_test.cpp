// A song played live (the streams' pass with the rack's MIDI as its client, in passes of
// 1024 frames) is, sample for sample, the song rendered offline (passes cut where the
// tempo changes): sections' patterns, silences and a section's own tempo land on the same
// frames, the new tempo from the bar's first frame in both.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/transport/song_player.h"
#include "engine/transport/tempo.h"
#include "engine/transport/tempo_owner.h"
#include "rack/midi_rack.h"
#include "sound/stream_host.h"

namespace SYNTH_NS {
namespace {

constexpr int kChunk = 256;
constexpr int kPass = 1024;

signed char fill(FSOUND_STREAM*, void* buff, int len, void* userdata) {
    return static_cast<INSTRUMENT*>(userdata)->callback(nullptr, buff, len, nullptr);
}

struct Mix final : fsound::PassTarget {
    std::vector<int16_t> left;
    void mixed(int, const int16_t* samples, int frames) override {
        for (int i = 0; i < frames; ++i) left.push_back(samples[2 * i]);
    }
    void silence(int from, int to) override {
        left.resize(left.size() + static_cast<size_t>(to - from), 0);
    }
};

// A TB808 and a TB303 on the bar's grid, and the song: A (drum 1, bass 0), B at 150 BPM
// (drum 0, bass silent), A again.
struct Rack {
    std::vector<std::unique_ptr<INSTRUMENT>> owned;
    std::vector<INSTRUMENT*> list;
    std::vector<FSOUND_STREAM> streams;
    fsound::StreamHost host;

    Rack() {
        INSTRUMENT::num = 0;
        BPM = 128;
        owned.push_back(std::make_unique<TB808>());
        owned.push_back(std::make_unique<TB303>());
        for (auto& i : owned) {
            i->Pattern_Size = synth::kStepsPerBar;
            i->Power = 1;
            i->recalculate_NoteDur();
            list.push_back(i.get());
        }
        TB808& drum = dynamic_cast<TB808&>(*list[0]);
        for (int s = 0; s < synth::kStepsPerBar; ++s) drum.cell(s) = s % 2 == 0 ? 1 : 0;
        drum.copy_playing_to(1);
        for (int s = 0; s < synth::kStepsPerBar; ++s) drum.cell(s) = s % 4 == 0 ? 1 : 0;
        // The bass's own notes, not the ones a new TB303 draws from the C generator.
        TB303& bass = dynamic_cast<TB303&>(*list[1]);
        for (int s = 0; s < synth::kStepsPerBar; ++s)
            bass.cell(s) = s % 3 == 0 ? 0.0f : 110.0f * (1 + s % 4);
        EXPECT_TRUE(host.start(2, kChunk));
        streams.resize(2);
        for (int c = 0; c < 2; ++c) {
            streams[static_cast<size_t>(c)] = {
                fill, list[static_cast<size_t>(c)], kChunk * 4, c, {}};
            host.add(c, &streams[static_cast<size_t>(c)]);
        }
    }
    static synth::Arrangement song() {
        synth::Arrangement a;
        a.set_pattern(0, 0, 1);
        synth::Section b;
        b.patterns = {0, synth::kSilent};
        b.tempo = 150;
        a.insert(1, b);
        a.insert(2, a.section(0));
        a.mode = synth::SongMode::Song;
        return a;
    }
};

long song_frames() {
    const long a = 16 * (static_cast<long>(synth::note_duration(44100, 128)) + 1);
    const long b = 16 * (static_cast<long>(synth::note_duration(44100, 150)) + 1);
    return 2 * a + b + 3000;  // into the song's second round
}

TEST(SongLive, PlaysAsTheOfflineRender) {
    std::vector<int16_t> live, offline;
    {
        Rack rack;
        song_edits().replace(Rack::song());
        MidiRack midi(rack.list, false);
        rack.host.set_client(&midi);
        song_player().locate(0, rack.list);
        Mix mix;
        while (static_cast<long>(mix.left.size()) < song_frames())
            rack.host.pass(kPass, fsound::PassIo{}, mix);
        live = mix.left;
        rack.host.set_client(nullptr);
        song_edits().replace(synth::Arrangement{});
        song_player().pass(rack.list);
    }
    play_section_tempo(0, {});
    {
        Rack rack;
        SongPlayer player;
        player.board().publish(Rack::song());
        player.locate(0, rack.list);
        Mix mix;
        while (static_cast<long>(mix.left.size()) < song_frames()) {
            player.pass(rack.list);
            int frames = kPass;
            if (player.tempo_changes_at_next_bar())
                frames = static_cast<int>(
                    std::min<int64_t>(frames, SongPlayer::frames_to_bar(*rack.list[0])));
            rack.host.pass(frames, fsound::PassIo{}, mix);
        }
        offline = mix.left;
    }
    play_section_tempo(0, {});
    BPM = 133;
    live.resize(static_cast<size_t>(song_frames()));
    offline.resize(static_cast<size_t>(song_frames()));
    size_t first_difference = 0;
    while (first_difference < live.size() && live[first_difference] == offline[first_difference])
        ++first_difference;
    EXPECT_EQ(first_difference, live.size())
        << "the live song differs from frame " << first_difference << ": "
        << (first_difference < live.size() ? live[first_difference] : 0) << " against "
        << (first_difference < live.size() ? offline[first_difference] : 0);
}

}  // namespace
}  // namespace SYNTH_NS
