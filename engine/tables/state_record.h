// A state record held in memory, applied to an instrument field by field under the
// records' clamping rule (state_file.cpp); reading one from a file is storage's work.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/instrument.h"

namespace SYNTH_NS {

// Applies a record of size bytes (fields past the end keep their values). Returns 1.
int apply_state_record(INSTRUMENT& instrument, const uint8_t* data, size_t size);

// After a load: a step length of 0 becomes 0.1 frame (the envelope divides by it), and
// Step is kept below the Pattern_Size now in force.
void settle_loaded_state(INSTRUMENT& instrument);

}  // namespace SYNTH_NS
