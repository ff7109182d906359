// The rack's tempo, with one writer. While the streams play, BPM and every
// instrument's NoteDur are written only by the thread that renders the instruments (the
// mixing thread or JACK's process callback), between two blocks:
//   - the interface thread (keys, the window) asks for a change with
//     request_tempo_change(); the rendering thread applies what waits before its next
//     block (apply_tempo_requests);
//   - an outside clock (MIDI clock, JACK transport), read on that same thread, drives
//     the rack with follow_tempo() and hands it back with own_tempo().
// The keys change the rack's own tempo. While a clock drives the rack, BPM shows the
// clock's tempo and a key still changes the own tempo, which is in force again as soon
// as the clock stops.
//
// Before any stream plays (start-up, a tool, a test) the one thread there is writes
// BPM and calls recalculate_NoteDur directly, as the constructor does.
#pragma once

#include <vector>

#include "engine/instrument.h"

namespace SYNTH_NS {

// Interface thread: `delta` beats per minute up or down, within synth::kTempoLow ..
// kTempoHigh (tempo.h). Requests add up (saturating, never overflowing) until the
// rendering thread takes them; nothing blocks either side.
void request_tempo_change(int delta);

// Interface thread: the rack's own tempo becomes `bpm` (a rack file loaded). The rendering
// thread takes it before its next block: BPM follows at once unless a clock drives the
// rack, in which case the clock's tempo plays on and `bpm` is in force again as soon as
// the clock stops or the rack leaves the session. Before any thread has rendered (start-up,
// a tool, a test), BPM is set at once. `bpm` is held within kTempoLow .. kTempoHigh.
// The rendering thread sets every step length from the new tempo when it takes it.
void set_rack_tempo(int bpm);
// The same for a rack whose records are loaded: the loaded tempo is the song's, so before
// any thread renders the step lengths of `rack` follow it at once too (the records' own
// step lengths are not kept). Call it after the records are applied.
void set_rack_tempo(int bpm, const std::vector<INSTRUMENT*>& rack);

// Interface thread: the tempo a rack saved now keeps: a loaded rack's tempo that waits
// for the rendering thread, else BPM.
int tempo_to_save();

// Rendering thread, before a block: applies the waiting requests to the own tempo, and,
// unless a clock drives the rack, to BPM and the step length of every instrument of
// `rack`. Costs one atomic exchange when nothing waits.
void apply_tempo_requests(const std::vector<INSTRUMENT*>& rack);

// Rendering thread: takes the waiting requests without applying them, for an outside
// tempo the keys steer (a Link session's); 0 when nothing waits.
int take_tempo_requests();

// Rendering thread: an outside tempo of `bpm` drives the rack, every step lasting
// `step_frames` frames. The own tempo is kept for own_tempo().
void follow_tempo(int bpm, float step_frames, const std::vector<INSTRUMENT*>& rack);

// Rendering thread: the rack goes back to its own tempo (nothing happens if no clock
// drives it).
void own_tempo(const std::vector<INSTRUMENT*>& rack);

// Rendering thread: a song's section with a tempo of its own (`bpm`), or without one
// (`bpm` 0), begins. A section's tempo plays over the rack's own tempo, which comes back
// with the next section that has none; a rack saved meanwhile keeps its own tempo. While
// a clock drives the rack the clock's tempo plays on and sections' tempos are not heard.
void play_section_tempo(int bpm, const std::vector<INSTRUMENT*>& rack);

bool tempo_driven();  // a clock drives the rack (rendering thread, or any thread for a look)

}  // namespace SYNTH_NS
