// Rack files: a round trip of every field and the tempo, and the files a load refuses
// without changing anything.
#include "storage/rack_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/tables/field_payload.h"
#include "engine/transport/tempo.h"
#include "rack_helpers.h"
#include "temp_dir.h"

namespace SYNTH_NS {
namespace {

void write_file(const char* path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

using RackFile = InTempDir;

TEST_F(RackFile, EveryFieldAndTheTempoComeBack) {
    TestRack a;
    a.fill();
    BPM = 141;
    for (INSTRUMENT* i : a.list) i->recalculate_NoteDur();  // a rack's steps follow its tempo
    ASSERT_EQ(save_rack("song.rack", a.list), "");
    TestRack b;
    BPM = 133;
    ASSERT_NE(a.words(), b.words());
    ASSERT_EQ(load_rack("song.rack", b.list), "");
    EXPECT_EQ(BPM, 141);
    EXPECT_EQ(a.words(), b.words());
    for (size_t n = 0; n < b.list.size(); ++n) EXPECT_EQ(b.list[n]->id, a.list[n]->id);
    BPM = 133;
}

// A drum's velocities, noise and a whole bar of 16 steps (in the window's banks, a row's
// own length) come back from a rack file and sound the same, sample for sample.
TEST_F(RackFile, ADrumsVelocitiesNoiseAndLengthComeBackAndSoundTheSame) {
    auto drum_of = [](TestRack& r) -> TB808& {
        for (INSTRUMENT* i : r.list)
            if (auto* d = dynamic_cast<TB808*>(i)) return *d;
        throw "no drum";
    };
    TestRack a;
    TB808& d = drum_of(a);
    d.Power = 1;
    d.set_pattern_length(16);
    for (int s : {0, 4, 8, 12, 15}) d.cell(s) = 1;
    d.velocity(0) = 1;
    d.velocity(8) = 2;
    d.velocity(12) = 3;
    d.DRUM_NOISE = 0.3f;
    d.DRUM_NOISE_DECAY = 0.9996f;
    ASSERT_EQ(save_rack("drums.rack", a.list), "");
    TestRack b;
    ASSERT_EQ(load_rack("drums.rack", b.list), "");
    TB808& e = drum_of(b);
    EXPECT_EQ(e.pattern_length(), 16);
    for (int s = 0; s < 16; ++s) EXPECT_EQ(e.velocity(s).get(), d.velocity(s).get()) << s;
    EXPECT_EQ(e.DRUM_NOISE.get(), 0.3f);
    EXPECT_EQ(e.DRUM_NOISE_DECAY.get(), 0.9996f);
    const int frames = 16 * (static_cast<int>(d.NoteDur.get()) + 1);
    std::vector<uint8_t> x(static_cast<size_t>(frames) * 4), y(x.size());
    d.callback(nullptr, x.data(), frames * 4, nullptr);
    e.callback(nullptr, y.data(), frames * 4, nullptr);
    EXPECT_EQ(x, y);
}

// A rack's tempo is the song's when it loads: every step length follows it, whatever step
// length the records were saved with (a tempo edited in the file is heard), held within
// 20 .. 300 BPM.
TEST_F(RackFile, ItsTempoSetsEveryStepLength) {
    const struct {
        int in_file;
        int plays;
    } cases[] = {{100, 100}, {128, 128}, {1, 20}, {19, 20}, {301, 300}, {999, 300}};
    for (const auto& c : cases) {
        TestRack a;
        BPM = 133;
        for (INSTRUMENT* i : a.list) i->recalculate_NoteDur();
        ASSERT_EQ(save_rack("song.rack", a.list), "");
        std::ifstream in("song.rack", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        const size_t at = 12 + 8 + std::string(rack_program()).size() + 8;
        for (int i = 0; i < 4; ++i)
            bytes.at(at + i) = static_cast<uint8_t>(static_cast<uint32_t>(c.in_file) >> (8 * i));
        write_file("edited.rack", bytes);
        TestRack b;
        ASSERT_EQ(load_rack("edited.rack", b.list), "") << c.in_file;
        EXPECT_EQ(BPM, c.plays) << c.in_file;
        for (INSTRUMENT* i : b.list)
            EXPECT_EQ(i->NoteDur.get(), synth::note_duration(Frequency, c.plays))
                << c.in_file << " " << i->kind_name;
    }
    BPM = 133;
}

// A rack file holds every field a ".sta" file of the same instrument holds: an instrument
// given the fields of a rack's section saves the same state file as the one that was saved.
TEST_F(RackFile, HoldsEveryFieldAStateFileHolds) {
    TestRack a;
    a.fill();
    const std::vector<uint8_t> file = encode_rack(a.list, 133);
    RackImage image;
    ASSERT_EQ(decode_rack(file.data(), file.size(), &image), "");
    TestRack b;
    for (size_t n = 0; n < a.list.size(); ++n) {
        const auto at =
            std::find(image.ids.begin(), image.ids.end(), a.list[n]->id.get()) - image.ids.begin();
        const std::vector<uint8_t>& section = image.records[static_cast<size_t>(at)];
        FieldPayload payload;
        ASSERT_EQ(decode_fields(section.data(), section.size(), &payload), "");
        apply_fields(*b.list[n], payload);
        EXPECT_EQ(save_bytes(*b.list[n]), save_bytes(*a.list[n])) << a.list[n]->kind_name;
        EXPECT_EQ(image.kinds[static_cast<size_t>(at)], a.list[n]->kind_name);
    }
}

// Bytes of a good file, then changed by `spoil`.
struct Spoilt {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture; each works from the
    // bytes alone.
    void (*spoil)(std::vector<uint8_t>& bytes);
};

// Offset of the n-th section with this tag.
size_t section(const std::vector<uint8_t>& b, const char* tag, int n = 0) {
    // Sections start at 12, after 8 bytes of magic and the version word. Each has a 4-byte tag, a
    // 4-byte length and the payload, hence the step of 8 plus the length. n drops on a matching
    // tag alone, because && skips n-- otherwise.
    for (size_t at = 12; at + 8 <= b.size(); at += 8 + word_at(b, at + 4))
        if (std::memcmp(b.data() + at, tag, 4) == 0 && n-- == 0) return at;
    ADD_FAILURE() << tag;
    return 0;
}

const Spoilt kSpoilt[] = {
    {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
    {"magic only", [](std::vector<uint8_t>& b) { b.resize(8); }},
    {"one byte short", [](std::vector<uint8_t>& b) { b.pop_back(); }},
    {"no end section", [](std::vector<uint8_t>& b) { b.resize(b.size() - 8); }},
    {"cut in a record", [](std::vector<uint8_t>& b) { b.resize(section(b, "INST", 2) + 100); }},
    {"cut after the tempo", [](std::vector<uint8_t>& b) { b.resize(section(b, "INST")); }},
    {"a byte after the end", [](std::vector<uint8_t>& b) { b.push_back(0); }},
    {"another magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
    {"a newer version", [](std::vector<uint8_t>& b) { put_word_at(b, 8, kRackVersion + 1); }},
    {"version 0", [](std::vector<uint8_t>& b) { put_word_at(b, 8, 0); }},
    {"the other program",
     [](std::vector<uint8_t>& b) {
         const size_t at = section(b, "PROG") + 8;
         std::memcpy(b.data() + at, SYNTH_DESK ? "synthterm" : "synthdesk", 9);
     }},
    {"no program",
     [](std::vector<uint8_t>& b) { std::memcpy(b.data() + section(b, "PROG"), "XXXX", 4); }},
    {"no tempo",
     [](std::vector<uint8_t>& b) { std::memcpy(b.data() + section(b, "TMPO"), "XXXX", 4); }},
    {"a short tempo", [](std::vector<uint8_t>& b) { put_word_at(b, section(b, "TMPO") + 4, 3); }},
    {"a length past the end",
     [](std::vector<uint8_t>& b) { put_word_at(b, section(b, "INST") + 4, 0xfffffff0u); }},
    {"an instrument missing",
     [](std::vector<uint8_t>& b) { std::memcpy(b.data() + section(b, "INST", 4), "XXXX", 4); }},
    {"an id twice",
     [](std::vector<uint8_t>& b) {
         put_word_at(b, section(b, "INST", 1) + 8, word_at(b, section(b, "INST") + 8));
     }},
    {"a kind swapped",
     [](std::vector<uint8_t>& b) {
         const size_t at = section(b, "INST") + 12;
         std::memcpy(b.data() + at,
                     std::strcmp(reinterpret_cast<char*>(b.data() + at), "OSC") ? "OSC\0" : "TB303",
                     5);
     }},
    {"a record one word short",
     [](std::vector<uint8_t>& b) {
         const size_t at = section(b, "INST", 4);
         put_word_at(b, at + 4, word_at(b, at + 4) - 4);
         b.erase(b.begin() + static_cast<long>(at + 8 + word_at(b, at + 4)),
                 b.begin() + static_cast<long>(at + 12 + word_at(b, at + 4)));
     }},
};

TEST_F(RackFile, RefusesWhatIsNotAWholeRackOfThisProgramAndChangesNothing) {
    TestRack a;
    a.fill();
    // Tempo 99 differs from the 133 set below, and the filled rack differs from b, so a partial
    // load would show in either check.
    const std::vector<uint8_t> good = encode_rack(a.list, 99);
    TestRack b;
    BPM = 133;
    const auto before = b.words();
    for (const Spoilt& s : kSpoilt) {
        std::vector<uint8_t> bytes = good;
        s.spoil(bytes);
        write_file("bad.rack", bytes);
        const std::string why = load_rack("bad.rack", b.list);
        EXPECT_NE(why, "") << s.what;
        EXPECT_NE(why.find("bad.rack"), std::string::npos) << why;
        EXPECT_EQ(BPM, 133) << s.what;
        EXPECT_EQ(b.words(), before) << s.what;
    }
    write_file("good.rack", good);
    EXPECT_EQ(load_rack("good.rack", b.list), "");  // the table spoils a file that loads
    // The good file has just set the tempo to 99; later tests expect 133.
    BPM = 133;
}

TEST_F(RackFile, SaysWhyInWordsAUserReads) {
    TestRack a;
    std::vector<uint8_t> other = encode_rack(a.list, 133);
    kSpoilt[10].spoil(other);
    write_file("other.rack", other);
    EXPECT_EQ(load_rack("other.rack", a.list),
              std::string("Cannot load other.rack: it is a rack of ") +
                  (SYNTH_DESK ? "synthterm" : "synthdesk") + ", not of " + rack_program());
    std::vector<uint8_t> cut = encode_rack(a.list, 133);
    cut.resize(cut.size() / 2);
    write_file("cut.rack", cut);
    EXPECT_EQ(load_rack("cut.rack", a.list), "Cannot load cut.rack: it is truncated");
    write_file("noise.rack", std::vector<uint8_t>(3000, 0xA5));
    EXPECT_EQ(load_rack("noise.rack", a.list), "Cannot load noise.rack: it is not a rack file");
}

// A directory, a pipe with no writer and a device are refused at once, never waited on.
TEST_F(RackFile, RefusesWhatIsNotARegularFile) {
    TestRack a;
    ASSERT_EQ(mkdir("dir.rack", 0700), 0);
    // A plain open for reading would block on this pipe until a writer came, and reading /dev/zero
    // would find no end.
    ASSERT_EQ(mkfifo("pipe.rack", 0600), 0);
    for (const char* path : {"dir.rack", "pipe.rack", "/dev/zero", "missing.rack"})
        EXPECT_NE(load_rack(path, a.list), "") << path;
    EXPECT_NE(save_rack("dir.rack", a.list), "");
    EXPECT_NE(save_rack("pipe.rack", a.list), "");
}

TEST_F(RackFile, RefusesAHugeFileBeforeReadingIt) {
    TestRack a;
    std::vector<uint8_t> big = encode_rack(a.list, 133);
    big.resize(kMaxRackBytes + 1);
    write_file("big.rack", big);
    EXPECT_EQ(load_rack("big.rack", a.list),
              "Cannot open big.rack: it is far too big for a rack file");
}

// The rack's swing is kept beside the tempo; a straight rack's file has no swing section
// (it is as before) and loads straight whatever swing the rack had. A swing beyond
// 50 .. 75 is refused, the rack unchanged.
TEST_F(RackFile, TheRackSwingComesBackBesideTheTempo) {
    auto has_swing = [](const std::vector<uint8_t>& b) {
        for (size_t at = 12; at + 8 <= b.size(); at += 8 + word_at(b, at + 4))
            if (std::memcmp(b.data() + at, "SWNG", 4) == 0) return true;
        return false;
    };
    TestRack a;
    Rack_Swing = 62;
    ASSERT_EQ(save_rack("swung.rack", a.list), "");
    Rack_Swing = 50;
    ASSERT_EQ(save_rack("straight.rack", a.list), "");
    EXPECT_FALSE(has_swing(encode_rack(a.list, 133, 50)));
    EXPECT_TRUE(has_swing(encode_rack(a.list, 133, 62)));
    ASSERT_EQ(load_rack("swung.rack", a.list), "");
    EXPECT_EQ(Rack_Swing, 62);
    ASSERT_EQ(load_rack("straight.rack", a.list), "");
    EXPECT_EQ(Rack_Swing, 50);

    std::vector<uint8_t> bytes = encode_rack(a.list, 133, 75);
    const size_t at = section(bytes, "SWNG") + 8;
    put_word_at(bytes, at, 76);
    RackImage image;
    EXPECT_EQ(decode_rack(bytes.data(), bytes.size(), &image),
              "its swing of 76 % is outside 50 .. 75");
    put_word_at(bytes, at, 49);
    write_file("spoilt.rack", bytes);
    EXPECT_NE(load_rack("spoilt.rack", a.list), "");
    EXPECT_EQ(Rack_Swing, 50);
}

}  // namespace
}  // namespace SYNTH_NS
