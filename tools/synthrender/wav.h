// 16-bit stereo PCM WAV, written while it is rendered.
//
// The header goes first with the largest sizes a WAV can state, which is what a reader
// of a stream that cannot seek back (a pipe) needs; the frames follow block by block;
// closing rewrites the header with the real sizes wherever the output can seek. Memory
// use does not depend on the length.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace synthrender {

constexpr uint32_t kWavHeaderBytes = 44;
// The largest data size the header can state: the RIFF size (36 + data) must fit in
// 32 bits, and the data holds whole 4-byte frames.
constexpr uint32_t kMaxWavDataBytes = (UINT32_MAX - 36) / 4 * 4;
constexpr long kMaxWavFrames = kMaxWavDataBytes / 4;

class WavStream {
  public:
    WavStream() = default;
    WavStream(const WavStream&) = delete;
    WavStream& operator=(const WavStream&) = delete;
    ~WavStream() { discard(); }

    // "-" is standard output. False, with error() set, when it cannot be opened.
    bool open(const std::string& path, int rate);
    bool write(const void* frames, size_t bytes);  // whole frames; false on a write error
    bool close();    // patches the sizes where possible; false if anything failed
    void discard();  // gives up: closes, and removes a partly written regular file
    const std::string& error() const { return error_; }

  private:
    bool fail(const char* what);  // records "what 'path': reason", returns false

    FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
    int rate_ = 44100;
    long start_ = -1;          // offset of the header; -1 when the output cannot seek
    uint64_t data_bytes_ = 0;  // frames written so far, in bytes
};

}  // namespace synthrender
