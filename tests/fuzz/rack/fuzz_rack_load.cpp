// Compiled once per generation. Reads a fuzzed rack file against a small rack of this
// generation and checks what a load promises: a refused file changes nothing, an
// accepted one sets the tempo and every record and keeps each instrument's id and kind.
//
// The console rack is the program's five instruments; the desk one is a single OSC,
// whose record is small, so inputs stay a few kilobytes (the reader does not care how
// many instruments a rack has, only that the file has exactly those).
#include "fuzz_rack_load.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/compose/automation_codec.h"
#include "engine/compose/automation_player.h"
#include "engine/transport/song_player.h"
#include "engine/transport/tempo.h"
#include "storage/rack_file.h"

namespace SYNTH_NS {

namespace {

#define CHECK(cond)                                                                     \
    do {                                                                                \
        if (!(cond)) {                                                                  \
            std::fprintf(stderr, "fuzz_rack: %s failed at line %d\n", #cond, __LINE__); \
            std::abort();                                                               \
        }                                                                               \
    } while (0)

struct Rack {
    std::vector<std::unique_ptr<INSTRUMENT>> owned;
    std::vector<INSTRUMENT*> list;
    Rack() {
        INSTRUMENT::num = 0;
#if SYNTH_DESK
        owned.push_back(std::make_unique<OSC>());
#else
        owned.push_back(std::make_unique<TB303>());
        owned.push_back(std::make_unique<TB303>());
        owned.push_back(std::make_unique<TB808>());
        owned.push_back(std::make_unique<TB808>());
        owned.push_back(std::make_unique<OSC>());
#endif
        for (auto& i : owned) list.push_back(i.get());
    }
    std::vector<std::vector<uint8_t>> records() const {
        std::vector<std::vector<uint8_t>> all;
        for (INSTRUMENT* i : list) all.push_back(state_record(*i));
        return all;
    }
};

}  // namespace

void fuzz_rack_load(const uint8_t* data, size_t size) {
    static Rack rack;
    BPM = 133;
    const std::vector<std::vector<uint8_t>> before = rack.records();
    const synth::Automation lanes_before = automation::lanes();
    RackImage image;
    std::string why = decode_rack(data, size, &image);
    if (why.empty()) why = check_fits(image, rack.list);
    if (!why.empty()) {
        CHECK(BPM == 133);
        CHECK(rack.records() == before);
        CHECK(automation::lanes() == lanes_before);
        return;
    }
    apply_rack(image, rack.list);
    // The lanes are the file's, as its section holds them (none without one).
    synth::Automation lanes;
    if (image.has_automation)
        CHECK(synth::decode_automation(image.automation.data(), image.automation.size(), &lanes)
                  .empty());
    CHECK(automation::lanes() == lanes);
    CHECK(BPM == synth::bounded_tempo(image.bpm));  // a rack plays at a tempo in the musical range
    for (size_t n = 0; n < rack.list.size(); ++n) {
        CHECK(rack.list[n]->id == static_cast<int>(n));
        CHECK(std::strlen(rack.list[n]->kind_name) > 0);
        const int size_now = rack.list[n]->Pattern_Size;
        CHECK(size_now >= 1 && size_now <= 255);
    }
    // What was loaded saves again as the same rack file, but for what a load clamps.
    const std::vector<uint8_t> again = encode_rack(rack.list, BPM, Rack_Swing);
    RackImage reread;
    CHECK(decode_rack(again.data(), again.size(), &reread).empty());
    CHECK(check_fits(reread, rack.list).empty());
    synth::Automation lanes_again;
    if (reread.has_automation)
        CHECK(synth::decode_automation(reread.automation.data(), reread.automation.size(),
                                       &lanes_again)
                  .empty());
    CHECK(lanes_again == lanes);
    // The song loaded is a valid one and saves as itself.
    const synth::Arrangement& song = song_edits().song();
    CHECK(song.size() >= 1 && song.size() <= synth::kMaxSections);
    CHECK(song.loop_first <= song.loop_last && song.loop_last < song.size());
    CHECK(song.play_from >= 0 && song.play_from < song.size());
    CHECK(reread.has_song && reread.song == song);
    CHECK(song.place(song.sixteenth(song.place(12345))) == song.place(12345));
}

}  // namespace SYNTH_NS
