// The 44-byte header of a 16-bit stereo PCM WAV file. Shared by the offline renderer and
// the live recorder, so both write the same files.
#pragma once

#include <array>
#include <cstdint>

namespace wav {

constexpr uint32_t kHeaderBytes = 44;
// The largest data size the header can state: the RIFF size (36 + data) must fit in
// 32 bits, and the data holds whole 4-byte frames.
constexpr uint32_t kMaxDataBytes = (UINT32_MAX - 36) / 4 * 4;
constexpr long kMaxFrames = kMaxDataBytes / 4;

using Header = std::array<uint8_t, kHeaderBytes>;

// The header of `data_bytes` bytes of frames at `rate` frames per second.
Header header(uint32_t data_bytes, int rate);

}  // namespace wav
