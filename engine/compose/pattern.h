// One pattern of one instrument as plain values, apart from the instrument: what the
// pattern tools change and the undo history keeps. Generation-free.
#pragma once

#include <array>
#include <cstdint>

#include "engine/compose/pattern_bank.h"

namespace synth {

struct Pattern {
    int row = 0;        // the bank row it came from (0 where a voice has one pattern)
    int size = 0;       // the steps that play, 1..kPatternSteps; the tools work on these
    bool hits = false;  // cells are hits (1) and rests (0), not frequencies in Hz
    std::array<float, kPatternSteps> cells{};  // every cell of the row, played or not
    // A drum's velocity level of each cell (drum_velocity.h: 0 a plain hit); all 0 for notes.
    std::array<int32_t, kPatternSteps> velocities{};
    // Accent, slide and tie bits of each cell (step_attrs.h), where the voice has them;
    // all 0 where it has not.
    bool has_attrs = false;
    std::array<int32_t, kPatternSteps> attrs{};

    // The same row holding the same cells, bit for bit (so a NaN cell equals itself), and
    // the same velocities and step attributes.
    bool same_cells(const Pattern& other) const;
};

}  // namespace synth
