// Recording what is heard: the master mix, taken from the mixing loop's tap (sound/
// mix_tap.h) into a lock-free ring, and written to a WAV file by a writer thread of its
// own. The audio thread only copies a block into the ring; if the ring is full (the
// disk stalled for seconds) the block is dropped and counted, never waited for. The
// file's header is rewritten about once a second, so it is a playable WAV whatever
// happens to the process.
//
// Thread: start(), stop() and the queries on the user interface thread; mixed() on the
// audio thread; the writer thread is the recorder's own.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "record/frame_ring.h"
#include "record/growing_wav.h"
#include "sound/mix_tap.h"

struct RecordingEnd {
    std::string path;
    uint64_t frames = 0;  // written to the file
    int rate = 44100;
    long dropped = 0;   // frames lost because the ring was full
    std::string error;  // empty when every frame reached the file
};

class Recorder : public fsound::MixTap {
  public:
    static constexpr size_t kRingFrames = 1
                                          << 18;  // 5.9 s at 44100 Hz: the disk may stall that long
    static constexpr int kHeaderPeriodMs = 1000;  // the header states the size at least this often

    explicit Recorder(size_t ring_frames = kRingFrames);
    ~Recorder();

    // Creates `path` (never replacing a file) and records from the next mixed block.
    bool start(const std::string& path, std::string* error);
    RecordingEnd stop();  // writes what is queued, the final header, and closes
    bool recording() const { return armed_.load(std::memory_order_acquire); }
    const std::string& path() const { return path_; }
    uint64_t frames() const { return frames_.load(std::memory_order_relaxed); }
    int rate() const { return rate_.load(std::memory_order_relaxed); }
    long dropped() const { return dropped_.load(std::memory_order_relaxed); }
    std::string failure() const;  // the writer's error while recording, or ""

    void mixed(const int16_t* samples, int frames, int rate) override;  // audio thread

  private:
    void write_loop();

    FrameRing ring_;
    GrowingWav file_;  // the writer thread's while recording
    std::string path_;
    std::thread writer_;
    std::atomic<bool> armed_{false};   // the audio thread queues blocks
    std::atomic<bool> finish_{false};  // the writer empties the ring and ends
    std::atomic<bool> failed_{false};  // the file refused a write; set by the writer
    std::atomic<uint64_t> frames_{0};  // written so far
    std::atomic<long> dropped_{0};
    std::atomic<int> rate_{44100};
};

// The process's recorder, listening on the mix tap from its first use. At exit it is
// stopped, so the file is complete after a normal quit as well.
Recorder& recorder();

// One line for the screen about the recording under way or just ended ("" for nothing).
std::string recording_line();
// Starts recording into a new file (rec-YYYYMMDD-HHMMSS.wav, see new_name.h), or stops the one
// under way; the result for the user in one line. The keys and the window's control call it.
std::string toggle_recording();

// --record FILE: records from the start; a file that cannot be created (one that exists
// is never replaced) ends the program with a one-line message and status 1.
void start_recording_or_exit(const std::string& path);
// At a normal quit: the recording under way is completed and reported on standard output.
void finish_recording();
