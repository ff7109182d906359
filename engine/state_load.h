// The one way a program loads a state record by file name: synthterm's dialogue,
// synthdesk's name box and synthrender --state all come here, under one rule.
//
// The file is opened without blocking and must be a regular file (a FIFO, a device such as
// /dev/zero or a directory is refused before a byte is read); it must be exactly one record
// of the instrument's own kind, by size and by the kind name inside it. Anything else (a
// record of another kind, an empty, truncated or huge file, random bytes) is refused with
// one line for the user, and the instrument is left exactly as it was. An accepted record
// is read whole first, then applied under the state records' clamping rule (state_file.cpp).
//
// Thread: user interface (blocks on the file system for the time of one small file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "instrument.h"

namespace SYNTH_NS {

// Empty on success, else the reason, the same in every program:
//   "Cannot open NAME: WHY"            (no such file, permission, "not a regular file")
//   "NAME is not a KIND state record"  (wrong size or kind)
//   "Cannot read NAME: WHY"
// NAME is shown with control bytes as '?' (state_list.h).
std::string load_state_record(INSTRUMENT& instrument, const std::string& path);

// Applies a record held in memory (size bytes; fields past the end keep their values),
// under the same clamping rule as load_state. Returns 1.
int apply_state_record(INSTRUMENT& instrument, const uint8_t* data, size_t size);

// After a load: a step length of 0 becomes 0.1 frame (the envelope divides by it), and
// Step is kept below the Pattern_Size now in force.
void settle_loaded_state(INSTRUMENT& instrument);

}  // namespace SYNTH_NS
