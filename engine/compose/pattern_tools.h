// The pattern tools: whole-pattern edits on the steps that play (cells past the
// pattern's size are left as they are). Each returns whether it changed anything it
// was asked to (a tool that does not apply, such as transposing drum hits, returns false).
// A step's attributes (accent, slide, tie) go with its cell: copied, pasted, rotated and
// cleared with it, kept by a transposition.
// Generation-free; the front ends run them on the interface thread through PatternEdits.
#pragma once

#include "engine/compose/pattern.h"

namespace synth {

// The copied steps; empty until something is copied.
struct PatternClip {
    bool full = false;
    Pattern pattern;
};

void copy_pattern(const Pattern& p, PatternClip& clip);
// Pastes the clip's steps over the first steps of p: as many as both have, and only
// between patterns of the same sort (notes into notes, hits into hits).
bool paste_pattern(const PatternClip& clip, Pattern& p);

bool clear_pattern(Pattern& p);  // every step a rest (hits) or 0 Hz (notes), velocities plain

// Moves every note by `semitones`: a note to its equal-tempered neighbour, an off-grid
// frequency by the same ratio; never past notes 0..127. A 0 Hz step stays silent.
bool transpose_pattern(Pattern& p, int semitones);

// Rotates the steps by one: left, step 1 becomes step 0 and step 0 the last; right, the reverse.
bool rotate_pattern(Pattern& p, int direction);  // -1 left, +1 right

}  // namespace synth
