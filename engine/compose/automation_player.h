// The rack's automation as it plays and records: one per program generation.
//
// Playback: at the start of every block an instrument renders (the 256 frames the settings
// are read at), the audio thread gives each parameter that has a lane in the section
// playing the lane's value at the block's position. Blocks lie on the same 256-frame grid
// from the song's first frame in every output and in the offline render, so a song played
// and a song rendered take every value on the same frame.
//
// Recording: with recording on and the song playing, a parameter changed by a key or a
// knob (interface thread, param_changed) or by a MIDI controller (audio thread,
// param_changed_live) is stamped by the audio thread with its position, and from then to
// the end of that pass of the section its lane is not played (the hand on the knob wins).
// The stamped change goes through a lock-free queue to the interface side, whose pump()
// writes it into the lanes (automation.h: latched) and publishes them to the audio thread
// as a new compiled copy, swapped in through an atomic pointer; an old copy is freed by
// the interface side once the audio thread has moved past it.
//
// Threads, as each call says. The audio thread never locks, allocates or prints here. The
// interface calls may come from the main loop and from the recorder's own thread
// (rack/automation_recorder.h): they take turns under a lock the audio thread never sees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/compose/automation.h"
#include "engine/instrument.h"
#include "engine/tables/param_table.h"

namespace SYNTH_NS {

// Where a block lies in the song: the section playing and the tick in it.
struct AutoPlace {
    int32_t section;
    int32_t tick;
};

// Audio thread: the place of the block `instrument` begins now, from the song position
// the song player keeps (song_player.h), the bar lines the instrument has gone through
// since and its frames into the step.
AutoPlace song_place(const INSTRUMENT& instrument);

namespace automation {

// Interface thread: the instruments the lanes name by id, before the streams play (a
// later call replaces the list; the lanes are compiled again for it).
void set_rack(const std::vector<INSTRUMENT*>& rack);

// Recording on or off (any thread).
void set_recording(bool on);
bool recording();

// Interface thread: `row` of `instrument` was just changed from `before`.
void param_changed(const INSTRUMENT& instrument, const ParamRow& row, float before);
// Audio thread (a MIDI controller): the field `field` of `instrument` was just changed.
void param_changed_live(const INSTRUMENT& instrument, const char* field, float before);

// Any thread: the field of the parameter of `instrument` moved last (by a key, a knob or a
// controller, recording or not); null when none has been.
const char* last_moved(const INSTRUMENT& instrument);

// Audio thread: a block of `instrument` begins (INSTRUMENT::in_blocks).
void block_begins(INSTRUMENT& instrument);

// Interface thread: takes what the audio thread recorded into the lanes; true when the
// lanes changed.
bool pump();

// Interface thread: the section the song position is in.
int32_t playing_section();

// Interface thread: the lanes, and editing them. Each edit is published at once; a clear
// and a recorded pass can be undone.
synth::Automation lanes();  // a copy
int clear_section(int32_t section);
int clear_instrument(int32_t section, int32_t instrument);
int clear_param(int32_t section, int32_t instrument, const std::string& field);
bool undo();
// A rack's lanes, loaded: they replace the lanes, and the undo history starts again.
void replace(const synth::Automation& loaded);

}  // namespace automation

}  // namespace SYNTH_NS
