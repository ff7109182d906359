// What a bass line's step does besides its note: the bits of a TB303's step attribute
// cells (Step_Attrs). Generation-free; the voice, the pattern tools, the front ends, MIDI
// recording and export read the same bits.
//   accent  the step louder and brighter (Accent_Amount)
//   slide   the note glides into the next step's note, which does not start again
//   tie     the step holds the note before it: no new note, no new pitch
#pragma once

#include <cstdint>

namespace synth {

constexpr int32_t kAccent = 1;
constexpr int32_t kSlide = 2;
constexpr int32_t kTie = 4;
constexpr int32_t kStepAttrsAll = kAccent | kSlide | kTie;

// The step attribute letters a front end shows, in bit order ("AST"), and the cell's
// three columns: the letter where the bit is set, '.' where not.
constexpr const char* kStepAttrLetters = "AST";
inline void step_attr_text(int32_t attrs, char out[4]) {
    for (int b = 0; b < 3; ++b) out[b] = (attrs & (1 << b)) != 0 ? kStepAttrLetters[b] : '.';
    out[3] = '\0';
}

}  // namespace synth
