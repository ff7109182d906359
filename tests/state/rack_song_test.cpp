// Songs in rack files: the arrangement and synthterm's banks come back from a save; a
// rack saved before songs loads as a song of one section; a damaged song or bank refuses
// the whole file; the automation section's bytes are kept by a program that has no codec.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "engine/compose/step_attrs.h"
#include "engine/tables/kinds.h"
#include "engine/transport/song_player.h"
#include "engine/transport/tempo.h"
#include "rack_helpers.h"
#include "storage/automation_chunk.h"
#include "storage/rack_file.h"
#include "temp_dir.h"

namespace SYNTH_NS {
namespace {

using RackSong = InTempDir;

synth::Arrangement a_song() {
    synth::Arrangement a;
    synth::Section b;
    b.bars = 4;
    b.patterns = {1, synth::kSilent, 3, 0, 2};
    b.tempo = 140;
    a.insert(1, b);
    a.duplicate(1);
    a.set_bars(2, 7);
    a.set_loop(true, 1, 2);
    a.set_play_from(1);
    a.mode = synth::SongMode::Song;
    return a;
}

// The file's sections as (tag, payload), and back.
using Parts = std::vector<std::pair<std::string, std::vector<uint8_t>>>;
Parts parts_of(const std::vector<uint8_t>& f) {
    Parts parts;
    for (size_t at = 12; at + 8 <= f.size();) {
        const size_t n = f[at + 4] | f[at + 5] << 8 | f[at + 6] << 16 | size_t{f[at + 7]} << 24;
        parts.push_back({std::string(f.begin() + at, f.begin() + at + 4),
                         std::vector<uint8_t>(f.begin() + at + 8, f.begin() + at + 8 + n)});
        at += 8 + n;
    }
    return parts;
}
std::vector<uint8_t> file_of(const std::vector<uint8_t>& head, const Parts& parts) {
    std::vector<uint8_t> f(head.begin(), head.begin() + 12);
    for (const auto& [tag, payload] : parts) {
        f.insert(f.end(), tag.begin(), tag.end());
        for (int i = 0; i < 4; ++i) f.push_back(static_cast<uint8_t>(payload.size() >> (8 * i)));
        f.insert(f.end(), payload.begin(), payload.end());
    }
    return f;
}

TEST_F(RackSong, TheSongAndTheBanksComeBack) {
    TestRack a;
    a.fill();
    BPM = 128;
    for (INSTRUMENT* i : a.list) i->recalculate_NoteDur();  // a rack's steps follow its tempo
#if !SYNTH_DESK
    // Slots 3 and 9 of every instrument hold copies, then the pattern playing changes.
    for (INSTRUMENT* i : a.list) {
        ASSERT_TRUE(i->copy_playing_to(3));
        i->set_slot_cell(9, 17, 0x40490fdbu + static_cast<uint32_t>(i->id.get()));
        i->set_slots(i->slots_used() | 1u << 9, 0);
    }
#endif
    const std::vector<uint8_t> file = encode_rack(a.list, 128, a_song());
    RackImage image;
    ASSERT_EQ(decode_rack(file.data(), file.size(), &image), "");
    ASSERT_EQ(check_fits(image, a.list), "");
    TestRack b;
    apply_rack(image, b.list);
    EXPECT_TRUE(song_edits().song() == a_song());
    EXPECT_EQ(a.words(), b.words());
#if !SYNTH_DESK
    for (size_t n = 0; n < a.list.size(); ++n) {
        INSTRUMENT& x = *a.list[n];
        INSTRUMENT& y = *b.list[n];
        EXPECT_EQ(y.slots_used(), x.slots_used() | 1u) << n;
        EXPECT_EQ(y.playing_pattern(), 0);
        for (int slot = 1; slot < synth::kTermBankSlots; ++slot)
            for (int s = 0; s < synth::kPatternSteps; ++s)
                ASSERT_EQ(y.slot_cell(slot, s), x.slot_cell(slot, s)) << slot << " " << s;
    }
#endif
    // And the file the loaded rack saves is the same file.
    EXPECT_EQ(encode_rack(b.list, 128), file);
    song_edits().replace(synth::Arrangement{});
    BPM = 133;
}

TEST_F(RackSong, ARackSavedBeforeSongsLoadsAsOneSection) {
    TestRack a;
    for (INSTRUMENT* i : a.list) {
        i->Pattern_Size = synth::kStepsPerBar;
        i->Power = 1;
    }
    a.list[1]->Power = 0;
    a.list[0]->Pattern_Size = 12;  // 12 steps against 16: three bars to meet on a bar line
    Parts parts = parts_of(encode_rack(a.list, 128, a_song()));
    Parts old;
    for (auto& p : parts)
        if (p.first != "SONG" && p.first != "BANK") old.push_back(p);
    const std::vector<uint8_t> file = file_of(encode_rack(a.list, 128), old);
    RackImage image;
    ASSERT_EQ(decode_rack(file.data(), file.size(), &image), "");
    TestRack b;
    song_edits().replace(a_song());
    apply_rack(image, b.list);
    const synth::Arrangement& song = song_edits().song();
    ASSERT_EQ(song.size(), 1);
    EXPECT_EQ(song.mode, synth::SongMode::Pattern);
    EXPECT_EQ(song.section(0).bars, 3);
    EXPECT_EQ(song.section(0).tempo, synth::kNoTempo);
    for (INSTRUMENT* i : b.list)
        EXPECT_EQ(song.section(0).patterns[static_cast<size_t>(i->id.get())],
                  i == b.list[1] ? synth::kSilent : i->playing_pattern())
            << i->id.get();
    song_edits().replace(synth::Arrangement{});
}

#if !SYNTH_DESK
// A pattern as a slot keeps it: raw cells, the other step cells (accent, slide and tie
// bits, or drum velocities) and its length.
struct Pattern {
    std::vector<uint32_t> cells, data;
    int length = 0;
    bool operator==(const Pattern& o) const {
        return cells == o.cells && data == o.data && length == o.length;
    }
};

sint* data_of(INSTRUMENT& i) {
    const KindDescriptor* kind = kind_of(i);
    if (kind->attrs != nullptr) return kind->attrs(i, 0);
    return dynamic_cast<TB808&>(i).Velocities[0];
}

// Pattern `seed` of an instrument: hits or pitches, attributes or velocities, a length.
Pattern pattern(INSTRUMENT& i, int seed) {
    Pattern p;
    p.length = 8 + 3 * seed;
    const bool hits = kind_of(i)->hits != nullptr;
    for (int s = 0; s < synth::kPatternSteps; ++s) {
        const bool on = (s + seed) % 3 == 0;
        const float hz = on ? 110.0f * static_cast<float>(1 + s % 5) : 0.0f;
        uint32_t bits;
        std::memcpy(&bits, &hz, sizeof bits);
        p.cells.push_back(hits ? (on ? 1u : 0u) : bits);
        p.data.push_back(static_cast<uint32_t>((s * seed + seed) % 4) &
                         static_cast<uint32_t>(synth::kStepAttrsAll));
    }
    return p;
}

Pattern playing(INSTRUMENT& i) {
    Pattern p;
    p.length = i.pattern_length();
    const KindDescriptor* kind = kind_of(i);
    for (int s = 0; s < synth::kPatternSteps; ++s) {
        if (kind->hits != nullptr) {
            p.cells.push_back(static_cast<uint32_t>(kind->hits(i, 0)[s].get()));
        } else {
            const float hz = kind->pitches(i, 0)[s].get();
            uint32_t bits;
            std::memcpy(&bits, &hz, sizeof bits);
            p.cells.push_back(bits);
        }
        p.data.push_back(static_cast<uint32_t>(data_of(i)[s].get()));
    }
    return p;
}

void play(INSTRUMENT& i, const Pattern& p) {
    const KindDescriptor* kind = kind_of(i);
    for (int s = 0; s < synth::kPatternSteps; ++s) {
        const uint32_t bits = p.cells[static_cast<size_t>(s)];
        if (kind->hits != nullptr) {
            kind->hits(i, 0)[s] = static_cast<int32_t>(bits);
        } else {
            float hz;
            std::memcpy(&hz, &bits, sizeof hz);
            kind->pitches(i, 0)[s] = hz;
        }
        data_of(i)[s] = static_cast<int32_t>(p.data[static_cast<size_t>(s)]);
    }
    i.set_pattern_length(p.length);
}

Pattern kept(const INSTRUMENT& i, int slot) {
    Pattern p;
    p.length = i.slot_length(slot);
    for (int s = 0; s < synth::kPatternSteps; ++s) {
        p.cells.push_back(i.slot_cell(slot, s));
        p.data.push_back(static_cast<uint32_t>(i.slot_step_data(slot, s)));
    }
    return p;
}

// Through the next bar line, where a queued slot starts.
void switch_to(INSTRUMENT& i, int slot) {
    i.queue_pattern_to_bar(slot);
    i.recalculate_NoteDur();
    std::vector<unsigned char> bar(static_cast<size_t>(i.NoteDur.get() + 1) * 16 * 4);
    i.callback(nullptr, bar.data(), static_cast<int>(bar.size()), nullptr);
}

TEST_F(RackSong, ASlotKeepsItsStepDataAndLengthWithItsCells) {
    TestRack a;
    for (INSTRUMENT* i : a.list) {
        i->Pattern_Size = 16;
        play(*i, pattern(*i, 1));
        ASSERT_TRUE(i->copy_playing_to(2));
        play(*i, pattern(*i, 2));  // slot 0 edited after the copy
    }
    // Each step: the slot to switch to (-1: save and load the rack) and the patterns then
    // playing, in slot 0 and in slot 2 (seeds of pattern()).
    const struct {
        const char* what;
        int to;
        int playing, slot0, slot2;
    } steps[] = {
        {"the copy and the edit", 0, 2, 2, 1}, {"to the copy", 2, 1, 2, 1},
        {"back to the edit", 0, 2, 2, 1},      {"to the copy again", 2, 1, 2, 1},
        {"saved and loaded", -1, 1, 2, 1},     {"to the edit after the load", 0, 2, 2, 1},
    };
    std::unique_ptr<TestRack> loaded;
    std::vector<INSTRUMENT*>* rack = &a.list;
    for (const auto& step : steps) {
        if (step.to < 0) {
            const std::vector<uint8_t> file = encode_rack(*rack, 128);
            RackImage image;
            ASSERT_EQ(decode_rack(file.data(), file.size(), &image), "");
            loaded = std::make_unique<TestRack>();
            apply_rack(image, loaded->list);
            rack = &loaded->list;
        } else {
            for (INSTRUMENT* i : *rack) switch_to(*i, step.to);
        }
        for (INSTRUMENT* i : *rack) {
            const int other = i->playing_pattern() == 0 ? 2 : 0;
            EXPECT_TRUE(playing(*i) == pattern(*i, step.playing)) << step.what << " " << i->id;
            EXPECT_TRUE(kept(*i, other) == pattern(*i, other == 0 ? step.slot0 : step.slot2))
                << step.what << " " << i->id;
            EXPECT_EQ(i->length_of(0), i->pattern_length()) << "the pattern playing's length";
        }
    }
}

TEST_F(RackSong, ABankWithoutStepDataLoadsWithDefaults) {
    TestRack a;
    for (INSTRUMENT* i : a.list) {
        i->Pattern_Size = 16;
        play(*i, pattern(*i, 1));
        ASSERT_TRUE(i->copy_playing_to(2));
    }
    // The bank as a version 1 writer wrote it: the same words, without those after the banks.
    Parts parts = parts_of(encode_rack(a.list, 128));
    for (auto& [tag, payload] : parts)
        if (tag == "BANK") {
            payload[0] = 1;
            const size_t extra = a.list.size() * (1 + synth::kPatternSteps) * 4;
            payload.resize(payload.size() - extra);
        }
    const std::vector<uint8_t> file = file_of(encode_rack(a.list, 128), parts);
    RackImage image;
    ASSERT_EQ(decode_rack(file.data(), file.size(), &image), "");
    TestRack b;
    apply_rack(image, b.list);
    for (INSTRUMENT* i : b.list) {
        Pattern cells_only = pattern(*i, 1);
        cells_only.data.assign(synth::kPatternSteps, 0);
        cells_only.length = i->pattern_length();  // the instrument's
        EXPECT_TRUE(kept(*i, 2) == cells_only) << i->id;
    }
}
#endif

TEST_F(RackSong, ADamagedSongOrBankRefusesTheFile) {
    TestRack a;
    const std::vector<uint8_t> good = encode_rack(a.list, 128, a_song());
    // Word offsets into the SONG payload: 0 version, 1 mode, 2 loop on, 3 and 4 the loop,
    // 5 play-from, 6 sections, then each section's word count, bars, tempo, patterns.
    const struct {
        const char* what;
        const char* tag;
        size_t word;
        uint32_t value;
        const char* why;
    } cases[] = {
        {"mode 2", "SONG", 1, 2, "its song is damaged"},
        {"no sections", "SONG", 6, 0, "its song is damaged"},
        {"more sections than there are", "SONG", 6, 4, "its song is damaged"},
        {"a loop past the end", "SONG", 4, 3, "its song is damaged"},
        {"play from past the end", "SONG", 5, 9, "its song is damaged"},
        {"a section of no bars", "SONG", 8, 0, "its song is damaged"},
        {"a tempo of 5", "SONG", 9, 5, "its song is damaged"},
        {"a pattern below silent", "SONG", 10, static_cast<uint32_t>(-2), "its song is damaged"},
        {"a section shorter than its words", "SONG", 7, 3, "its song is damaged"},
        {"a version 0", "SONG", 0, 0, "its song is damaged"},
#if !SYNTH_DESK
        {"a bank playing slot 16", "BANK", 3, 16, "its banks are damaged"},
        {"a bank of 17 slots", "BANK", 5, 17, "its banks are damaged"},
        {"a bank's slot mask past 16", "BANK", 4, 1u << 16, "its banks are damaged"},
        {"a bank of 99 instruments", "BANK", 1, 99, "its banks are damaged"},
#endif
    };
    for (const auto& c : cases) {
        Parts parts = parts_of(good);
        for (auto& [tag, payload] : parts)
            if (tag == c.tag && payload.size() >= 4 * c.word + 4)
                for (int i = 0; i < 4; ++i)
                    payload[4 * c.word + static_cast<size_t>(i)] =
                        static_cast<uint8_t>(c.value >> (8 * i));
        const std::vector<uint8_t> bad = file_of(good, parts);
        RackImage image;
        EXPECT_EQ(decode_rack(bad.data(), bad.size(), &image), c.why) << c.what;
    }
    RackImage image;
    EXPECT_EQ(decode_rack(good.data(), good.size(), &image), "");
}

TEST_F(RackSong, AutomationBytesAreKeptWithoutACodec) {
    set_automation_codec(AutomationCodec{});  // the programs set theirs (automation_chunk.h)
    TestRack a;
    const auto lanes_of = [](const std::vector<uint8_t>& file) {
        for (const auto& [tag, payload] : parts_of(file))
            if (tag == "AUTO") return payload;
        return std::vector<uint8_t>{};
    };
    Parts parts = parts_of(encode_rack(a.list, 128, a_song()));
    const Parts without = parts;
    const std::vector<uint8_t> lanes{1, 2, 3, 4, 5};
    parts.insert(parts.end() - 1, {"AUTO", lanes});
    for (const auto& [file, kept] :
         {std::pair{file_of(encode_rack(a.list, 128), parts), lanes},
          std::pair{file_of(encode_rack(a.list, 128), without), std::vector<uint8_t>{}}}) {
        RackImage image;
        ASSERT_EQ(decode_rack(file.data(), file.size(), &image), "");
        apply_rack(image, a.list);
        EXPECT_EQ(lanes_of(encode_rack(a.list, 128)), kept);
    }
    set_automation_codec(automation_chunk_codec());
    song_edits().replace(synth::Arrangement{});
    BPM = 133;
}

}  // namespace
}  // namespace SYNTH_NS
