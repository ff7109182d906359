// 16-bit stereo PCM WAV, written while it is rendered.
//
// A named output is rendered into a temporary file beside it, without a name where the
// file system allows (hidden_file.h; else ".NAME.XXXXXX" in the same directory), and
// renamed over NAME only once it is complete, so an existing NAME stays whole until then
// and a render that fails or is interrupted leaves nothing behind (a kill -9 leaves no
// unnamed file; a named one is removed on a write error, and on SIGINT, SIGTERM, SIGHUP or
// SIGPIPE by the handler of temp_files.h). A name that is not a regular file (a pipe, /dev/null) is
// written directly, as is standard output ("-").
//
// The header goes first with the largest sizes a WAV can state, which is what a reader
// of a stream that cannot seek back (a pipe) needs; the frames follow block by block;
// closing rewrites the header with the real sizes wherever the output can seek. Memory
// use does not depend on the length.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "record/wav_header.h"
#include "storage/hidden_file.h"

namespace synthrender {

constexpr long kMaxWavFrames = wav::kMaxFrames;

class WavStream {
  public:
    WavStream() = default;
    WavStream(const WavStream&) = delete;
    WavStream& operator=(const WavStream&) = delete;
    ~WavStream() { discard(); }

    // "-" is standard output. False, with error() set, when it cannot be opened.
    bool open(const std::string& path, int rate);
    bool write(const void* frames, size_t bytes);  // whole frames; false on a write error
    bool close();    // patches the sizes where possible, then renames; false if anything failed
    void discard();  // gives up: closes, and removes the temporary file
    const std::string& error() const { return error_; }

  private:
    bool fail(const char* what);                  // records "what 'path': reason", returns false
    bool open_beside(const std::string& target);  // the temporary file for `target`
    bool finish_temporary();                      // mode, then the rename over the target
    void close_dir();

    FILE* file_ = nullptr;
    std::string path_;          // as given
    std::string target_;        // the file renamed over at the end ("" when written directly)
    int dir_ = -1;              // the target's directory while a temporary file is written
    hidden_file::Hidden temp_;  // the temporary file
    std::string error_;
    int rate_ = 44100;
    long start_ = -1;          // offset of the header; -1 when the output cannot seek
    uint64_t data_bytes_ = 0;  // frames written so far, in bytes
};

}  // namespace synthrender
