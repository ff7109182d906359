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

#include "engine/instrument.h"
#include "engine/tables/state_record.h"

namespace SYNTH_NS {

// Empty on success, else the reason, the same in every program:
//   "Cannot open NAME: WHY"            (no such file, permission, "not a regular file")
//   "NAME is not a KIND state record"  (wrong size or kind)
//   "Cannot read NAME: WHY"
// NAME is shown with control bytes as '?' (state_list.h).
std::string load_state_record(INSTRUMENT& instrument, const std::string& path);

}  // namespace SYNTH_NS
