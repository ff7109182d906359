// What the song page, the song strip and the bank keys read and change of the song: the
// sections of the arrangement, the song/pattern mode, the loop, the position, and each
// instrument's bank of patterns. Both front ends go through these few calls, so the page
// and the strip edit the song alike. Every edit is undoable.
//
// Threads: the interface thread; the audio thread takes what they change at its bar
// lines.
#pragma once

#include "engine/compose/arrangement.h"
#include "engine/instrument.h"
#include "engine/voices/rack_order.h"

namespace SYNTH_NS {

constexpr int kSilent = synth::kSilent;  // a section's pattern for an instrument that stays silent

struct SectionView {
    int bars = 4;
    int tempo = 0;  // BPM; 0 keeps the tempo playing
    int pattern[synth::kRackSize] = {kSilent, kSilent, kSilent, kSilent, kSilent};  // by id
};

struct LoopView {
    bool on = false;
    int first = 0, last = 0;  // sections, both played
};

// Where the song is: section, bar of the section and beat of the bar, each from 0.
struct PositionView {
    int section = 0, bar = 0, beat = 0;
};

int song_sections();
SectionView song_section(int index);

// Edits; each is one undo step. Indices outside the song change nothing.
void song_insert(int at);        // a new section of 4 bars, every instrument silent, before `at`
void song_remove(int index);     // the last section is never removed
void song_duplicate(int index);  // a copy right after it
void song_move(int index, int to);
void song_set_bars(int index, int bars);                // 1 .. kMostBars
void song_set_tempo(int index, int bpm);                // 0, or within the tempo's range
void song_set_pattern(int index, int id, int pattern);  // kSilent or a slot of id's bank
bool song_undo();                                       // false: nothing to undo
bool song_redo();

constexpr int kMostBars = synth::kMaxSectionBars;

bool song_mode();  // true: the sections play in turn; false: the patterns loop
void set_song_mode(bool on);
LoopView song_loop();
void set_song_loop(const LoopView& loop);
void song_play_from(int section);  // plays from the section's first bar
PositionView song_position();

// The bank of patterns of an instrument: slots, which hold something, which plays and
// which waits for the bar line (-1: none).
int bank_slots(INSTRUMENT& instrument);
bool bank_slot_used(INSTRUMENT& instrument, int slot);
int bank_playing(INSTRUMENT& instrument);
int bank_waiting(INSTRUMENT& instrument);
void bank_queue(INSTRUMENT& instrument, int slot);  // becomes current at the next bar line
// Copies the pattern playing into `slot`; an undoable pattern edit.
void bank_copy_playing(INSTRUMENT& instrument, int slot);
// The power switch flips at the next bar line; asked again before it, nothing flips.
void queue_power_to_bar(INSTRUMENT& instrument);
bool power_waiting(INSTRUMENT& instrument);

}  // namespace SYNTH_NS
