// Recording from a MIDI keyboard into an armed instrument's pattern.
//
// The rendering thread, which reads MIDI, only captures: for a Note On on an armed
// instrument's channel it works out, from the step clock at the note's frame, the step the
// note goes to (while the rack plays) or marks it for step entry (while it is stopped),
// and queues that without locking or allocating. The interface thread takes the queue
// each pass and writes the notes through the step rows of the parameter table, as a key
// or a knob would; step entry's place in the pattern is kept there too.
//
//   TB303, OSC  a note writes its pitch (equal temperament, A4 = 440 Hz); a rest 0 Hz,
//               the value of an empty step
//   TB808       any note writes a hit (the voice is a single drum) with a velocity level
//               by the note's velocity: soft below 48, accent from 100; a rest clears the
//               step
// A bass line's step takes a played note's gestures too (step_attrs.h): a velocity of
// kAccentFrom or more is an accent, and a note pressed while another is still held
// (legato) makes the step before it slide into it; the step's own slide and tie are
// cleared, as a new note has neither yet. A rest clears them all.
#pragma once

#include <vector>

#include "engine/instrument.h"
#include "rack/midi/cc_table.h"

namespace SYNTH_NS {

// Any thread reads; the interface (key, button) and the rendering thread (CC) write.
bool record_armed(const INSTRUMENT& instrument);
void set_record_armed(INSTRUMENT& instrument, bool armed);
void toggle_record_armed(INSTRUMENT& instrument);

// The recording controls of every instrument (the arm switch), for MIDI and --help-midi.
const CcTable& record_cc_table();
// The sustain pedal: pressing it enters a rest in step entry.
constexpr int kRestPedalCc = 64;

// Rendering thread. `playing` (engine/play_state.h): the rack's steps run, so the note
// goes to the nearest step, the steps lasting `step_frames` as the step clock counts them
// (NoteDur, or the length an outside clock gives); otherwise it is the next note of step
// entry. False if the queue was full (the note is lost; the interface takes the queue
// several times a second).
// `touch` is how the note was played: a keyboard's key gives its velocity (a drum's step
// velocity, a bass line's accent) and legato; notes from elsewhere play plain.
struct NoteTouch {
    bool played = false;  // from a keyboard's key: the velocity and gestures below apply
    int velocity = 100;
    bool legato = false;  // pressed while another key was held
};
constexpr int kAccentFrom = 101;  // MIDI export writes accents at 127, other notes at 100
bool capture_note(const INSTRUMENT& instrument, int note, bool playing, float step_frames,
                  NoteTouch touch = {});
bool capture_rest(const INSTRUMENT& instrument);

// Interface thread: writes what was captured for the instruments of `list` into their
// patterns; true if a pattern changed.
bool apply_captured(const std::vector<INSTRUMENT*>& list);
// Interface thread: step entry of a rest (the rest key) and where the next entry goes.
void enter_rest(INSTRUMENT& instrument);
void enter_note(INSTRUMENT& instrument, int note);  // a MIDI note, as a keyboard's
int entry_step(const INSTRUMENT& instrument);
void set_entry_step(INSTRUMENT& instrument, int step);

}  // namespace SYNTH_NS
