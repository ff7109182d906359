// Equal-tempered notes (A4 = 440 Hz, MIDI note numbers 0..127): the musical moves and
// readouts offered beside the 1 Hz steps of the step cells. Generation-free, no state.
#pragma once

#include <string>

namespace synth {

constexpr int kLowestNote = 0;     // C-1, 8.18 Hz
constexpr int kHighestNote = 127;  // G9, 12543.85 Hz
constexpr int kNoteA4 = 69;

float note_hz(int note);  // 440 * 2^((note - 69) / 12), note clamped to 0..127

// The note nearest to a frequency's magnitude, within 0..127 (0 for 0 Hz or NaN).
int nearest_note(float hz);

// True when hz is an equal-tempered note (within a thousandth of a semitone).
bool on_grid(float hz);

// One semitone up or down: from a note to its neighbour, from an off-grid frequency to
// the nearest note in that direction. Moves stay within notes 0..127 and never go the
// wrong way: above the highest note, up keeps the frequency (below the lowest, down
// does). A negative frequency, which sounds as its magnitude, keeps its sign.
float semitone_up(float hz);
float semitone_down(float hz);

const char* pitch_class_name(int pitch_class);  // "C", "C#" .. "B" (taken modulo 12)

// "A2", "C#-1": the nearest note's name and octave (octave 4 holds A 440 Hz).
std::string note_name(float hz);

// A pattern step's name: the note's, or "---" for a rest (an empty step, 0 Hz).
std::string step_name(float hz);

// "A2 110.0": the name, then the frequency to a tenth of a hertz.
std::string note_readout(float hz);

}  // namespace synth
