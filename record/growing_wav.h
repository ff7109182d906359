// A WAV file that is valid while it grows: frames are appended as they come and the
// header's sizes are rewritten on request (the recorder asks about once a second), so
// a process killed at any moment leaves a playable file holding all but the last
// second or so. Written with plain descriptor calls: what write() returned is in the
// kernel's hands and survives the process.
//
// Thread: the recorder's writer thread (it blocks on the disk). Never the audio thread.
#pragma once

#include <cstdint>
#include <string>

class GrowingWav {
  public:
    GrowingWav() = default;
    GrowingWav(const GrowingWav&) = delete;
    GrowingWav& operator=(const GrowingWav&) = delete;
    ~GrowingWav() { close(); }

    // Creates `path`, which must not exist yet (an existing file is never replaced), with
    // a header stating no frames. False, with error() set, otherwise.
    bool create(const std::string& path, int rate);
    bool append(const int16_t* samples, size_t frames);  // false on a write error
    bool update_header();  // states the frames appended so far and the current rate
    void set_rate(int rate) { rate_ = rate; }
    bool close();  // a last update_header(), then closes; false if that failed

    uint64_t frames() const { return data_bytes_ / 4; }
    const std::string& error() const { return error_; }

  private:
    bool fail(const char* what);

    int fd_ = -1;
    std::string path_;
    std::string error_;
    int rate_ = 44100;
    uint64_t data_bytes_ = 0;
};
