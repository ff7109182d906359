// 16-bit stereo PCM WAV writing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synthrender {

// Writes interleaved little-endian stereo frames (4 bytes each) at `rate` to `path`.
// Returns false, with errno set, if the file cannot be written.
bool write_wav(const std::string& path, const std::vector<uint8_t>& frames, int rate);

}  // namespace synthrender
