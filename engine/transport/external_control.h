// What an outside clock or controller (MIDI clock, JACK transport, notes) does to an
// instrument beyond the parameter operations: with tempo.h, the only engine entry
// points the MIDI side uses. They run on the audio thread between two rendered blocks
// and act through the step clock's own fields, so a rack that no one drives renders as
// before.
#pragma once

#include "engine/instrument.h"

namespace SYNTH_NS {

// Makes sixteenth `position` (counted from the song's start) the step that begins now.
// With `force`, or when the step's boundary is still more than half a step away, the
// boundary is made to fall after the next frame, so the voice starts its new step as
// at any boundary (note, drum hit, pattern end). When the boundary came a little early
// the step is only put back in line with the clock (Step_Sample from 0 again). An odd
// sixteenth that swing delays begins later, by the step clock itself.
void begin_step(INSTRUMENT& instrument, int position, bool force);
// Moves to sixteenth `position` without sounding a boundary (Song Position Pointer).
void locate_step(INSTRUMENT& instrument, int position);
// Puts the step clock on an outside grid at a block's first frame: in sixteenth
// `position`, the next step beginning `to_boundary` frames on (NoteDur already the grid's
// step length). An instrument one step behind whose boundary falls on the block's first
// frames goes through that boundary on the next frame (its step sounds as at any
// boundary); one on another step is moved without a boundary.
// With swing the grid stays straight and the swing is placed on it: an odd sixteenth of
// the grid begins late, the even one before it lasting longer (engine/voices/swing.h).
void place_step(INSTRUMENT& instrument, int64_t position, int to_boundary);
// Whether the instrument's swing delays sixteenth `position` (counted from the song's
// start) behind the outside clock's: begin_step then lets the even step before it go on.
bool swing_delays(const INSTRUMENT& instrument, int64_t position);
// Frames of the straight sixteenth already played, where Step_Sample counts them in the
// swung step: what a clock sent to others counts from, so that it stays straight.
int straight_into_step(const INSTRUMENT& instrument);
// An instrument that keeps a tempo of its own, apart from the global BPM (several plugin
// instances in one process, each at its host's or its own tempo): the step length the
// tempo gives at `rate` frames per second, as recalculate_NoteDur computes it, and for a
// TB808 the tempo its drum's pitch counts with.
void set_own_tempo(INSTRUMENT& instrument, float bpm, int rate);
// A TB303 plays its notes times `factor` (a held MIDI note against middle C; 1 for none).
// Other kinds ignore it.
void transpose(INSTRUMENT& instrument, float factor);
// A TB808 strikes its drum now: it sounds to the end of the step, fading as a hit does
// over the step. Other kinds ignore it.
void strike(INSTRUMENT& instrument);

}  // namespace SYNTH_NS
