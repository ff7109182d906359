// The song page's calls on the program's arrangement (engine/transport/song_player.h):
// every edit goes through the song edits, which record it for undo and hand it to the
// audio thread.
#include "rack/song_access.h"

#include <algorithm>

#include "engine/transport/play_state.h"
#include "engine/transport/song_player.h"
#include "engine/transport/tempo.h"

namespace SYNTH_NS {

namespace {

const synth::Arrangement& song() { return song_edits().song(); }

template <typename Change>
void edit(Change change) {
    song_edits().edit(change);
}

}  // namespace

int song_sections() { return song().size(); }

SectionView song_section(int index) {
    SectionView view;
    if (index < 0 || index >= song().size()) return view;
    const synth::Section& s = song().section(index);
    view.bars = s.bars;
    view.tempo = s.tempo;
    for (int id = 0; id < synth::kRackSize; ++id)
        view.pattern[id] = s.patterns[static_cast<size_t>(id)];
    return view;
}

void song_insert(int at) {
    synth::Section fresh;
    fresh.bars = 4;
    fresh.patterns.fill(synth::kSilent);
    edit([&](synth::Arrangement& a) { return a.insert(at, fresh); });
}
void song_remove(int index) {
    edit([&](synth::Arrangement& a) { return a.remove(index); });
}
void song_duplicate(int index) {
    edit([&](synth::Arrangement& a) { return a.duplicate(index); });
}
void song_move(int index, int to) {
    edit([&](synth::Arrangement& a) { return a.move(index, to); });
}
void song_set_bars(int index, int bars) {
    edit([&](synth::Arrangement& a) { return a.set_bars(index, bars); });
}
void song_set_tempo(int index, int bpm) {
    edit([&](synth::Arrangement& a) { return a.set_tempo(index, bpm); });
}
void song_set_pattern(int index, int id, int pattern) {
    edit([&](synth::Arrangement& a) { return a.set_pattern(index, id, pattern); });
}
bool song_undo() { return song_edits().undo(); }
bool song_redo() { return song_edits().redo(); }

bool song_mode() { return song().mode == synth::SongMode::Song; }
void set_song_mode(bool on) {
    edit([&](synth::Arrangement& a) {
        a.mode = on ? synth::SongMode::Song : synth::SongMode::Pattern;
        return true;
    });
}

LoopView song_loop() { return {song().looping, song().loop_first, song().loop_last}; }
void set_song_loop(const LoopView& loop) {
    edit([&](synth::Arrangement& a) { return a.set_loop(loop.on, loop.first, loop.last); });
}

// Playing, the song moves there at the audio thread's next pass; stopped, play starts
// there (play starts from the play-from section).
void song_play_from(int section) {
    edit([&](synth::Arrangement& a) { return a.set_play_from(section); });
    if (playing()) {
        song_player().request_locate(song().first_bar(section) * synth::kStepsPerBar);
    } else {
        request_play_toggle();
    }
}

PositionView song_position() {
    const synth::SongPlace p = song().place(song_player().board().position());
    return {p.section, p.bar, p.step / synth::kStepsPerBeat};
}

int bank_slots(INSTRUMENT& instrument) { return std::max(instrument.bank_size(), 1); }
bool bank_slot_used(INSTRUMENT& instrument, int slot) { return instrument.pattern_holds(slot); }
int bank_playing(INSTRUMENT& instrument) { return instrument.playing_pattern(); }
int bank_waiting(INSTRUMENT& instrument) { return instrument.queued_pattern(); }
void bank_queue(INSTRUMENT& instrument, int slot) { instrument.queue_pattern_to_bar(slot); }
void bank_copy_playing(INSTRUMENT& instrument, int slot) { instrument.copy_playing_to(slot); }

// A second request before the bar line asks for the power as it is: nothing flips.
void queue_power_to_bar(INSTRUMENT& instrument) {
    const bool on = instrument.Power == 1;
    instrument.queue_power_to_bar(power_waiting(instrument) ? on : !on);
}
bool power_waiting(INSTRUMENT& instrument) {
    const int queued = instrument.queued_power();
    return queued >= 0 && queued != (instrument.Power == 1 ? 1 : 0);
}

}  // namespace SYNTH_NS
