// Stand-in until the arrangement lands: the song kept here, in memory only.
#include "rack/song_access.h"

#include <algorithm>
#include <vector>

namespace SYNTH_NS {

namespace {

struct Song {
    std::vector<SectionView> sections{SectionView{}};
    bool mode = true;
    LoopView loop;
};
Song song;
std::vector<Song> undone, redone;

bool inside(int i) { return i >= 0 && i < static_cast<int>(song.sections.size()); }

template <typename Change>
void edit(Change change) {
    const Song before = song;
    change();
    undone.push_back(before);
    redone.clear();
}

}  // namespace

int song_sections() { return static_cast<int>(song.sections.size()); }
SectionView song_section(int i) {
    return inside(i) ? song.sections[static_cast<size_t>(i)] : SectionView{};
}

void song_insert(int at) {
    if (at < 0 || at > song_sections()) return;
    edit([&] { song.sections.insert(song.sections.begin() + at, SectionView{}); });
}
void song_remove(int i) {
    if (!inside(i) || song_sections() == 1) return;
    edit([&] { song.sections.erase(song.sections.begin() + i); });
}
void song_duplicate(int i) {
    if (!inside(i)) return;
    edit([&] {
        song.sections.insert(song.sections.begin() + i + 1, song.sections[static_cast<size_t>(i)]);
    });
}
void song_move(int i, int to) {
    if (!inside(i) || !inside(to) || i == to) return;
    edit([&] {
        std::swap(song.sections[static_cast<size_t>(i)], song.sections[static_cast<size_t>(to)]);
    });
}
void song_set_bars(int i, int bars) {
    if (inside(i)) edit([&] { song.sections[static_cast<size_t>(i)].bars = bars; });
}
void song_set_tempo(int i, int bpm) {
    if (inside(i)) edit([&] { song.sections[static_cast<size_t>(i)].tempo = bpm; });
}
void song_set_pattern(int i, int id, int p) {
    if (inside(i) && id >= 0 && id < synth::kRackSize)
        edit([&] { song.sections[static_cast<size_t>(i)].pattern[id] = p; });
}
bool song_undo() {
    if (undone.empty()) return false;
    redone.push_back(song);
    song = undone.back();
    undone.pop_back();
    return true;
}
bool song_redo() {
    if (redone.empty()) return false;
    undone.push_back(song);
    song = redone.back();
    redone.pop_back();
    return true;
}
bool song_mode() { return song.mode; }
void set_song_mode(bool on) { song.mode = on; }
LoopView song_loop() { return song.loop; }
void set_song_loop(const LoopView& loop) { song.loop = loop; }
void song_play_from(int) {}
PositionView song_position() { return {}; }

int bank_slots(INSTRUMENT&) { return 16; }
bool bank_slot_used(INSTRUMENT&, int slot) { return slot == 0; }
int bank_playing(INSTRUMENT&) { return 0; }
int bank_waiting(INSTRUMENT&) { return -1; }
void bank_queue(INSTRUMENT&, int) {}
void bank_copy_playing(INSTRUMENT&, int) {}
void queue_power_to_bar(INSTRUMENT&) {}
bool power_waiting(INSTRUMENT&) { return false; }

}  // namespace SYNTH_NS
