// The rack file's song sections (rack_file.h): "BANK", synthterm's banks, and "SONG",
// the arrangement. Every number a little-endian 32-bit word. Readers take hostile bytes:
// they check every count and value before they keep anything.
// Built once per generation (the banks are synthterm's; pattern numbers are checked
// against this generation's bank size).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "storage/rack_file.h"

namespace SYNTH_NS {

std::vector<uint8_t> bank_payload(const std::vector<INSTRUMENT*>& rack);
std::string take_banks(const uint8_t* p, size_t n, RackImage* image);  // empty: read
void apply_banks(const RackImage& image, const std::vector<INSTRUMENT*>& rack);

// Every slot's cells of synthterm's banks, whichever slot plays (the one playing from the
// instrument's own cells): the same while a song switches slots. Empty in the window.
std::vector<uint8_t> bank_cells(const std::vector<INSTRUMENT*>& rack);

std::vector<uint8_t> song_payload(const synth::Arrangement& song);
std::string take_song(const uint8_t* p, size_t n, RackImage* image);  // empty: read

}  // namespace SYNTH_NS
