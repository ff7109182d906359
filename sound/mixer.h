// The mixing thread: it owns the open device, calls every playing stream's fill
// callback one block at a time, sums the blocks with 16-bit saturation and writes
// the sum to the device.
//
// A device that fails (write() returns -1) is handed to a Reopener, which opens the same
// device again while the streams go on at the clock's pace; the new device is taken
// between two blocks.
//
// Streams are handed over through one atomic slot per channel. The thread takes no
// lock, allocates nothing and prints nothing; the main thread waits (by polling) only
// in remove(), for the pass that may still be using the stream to finish.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "sound/backend.h"
#include "sound/fsound.h"
#include "sound/fsound_stream.h"
#include "sound/mix.h"
#include "sound/pacer.h"
#include "sound/reopener.h"

namespace fsound {

constexpr int kMixerPriority = 10;  // SCHED_FIFO priority of the mixing thread, when allowed

class Mixer {
public:
    ~Mixer() { stop(); }

    // Takes over an open device (null: pace by the clock), opened from `id`, and starts
    // the thread. Returns false (device closed) when memory or a thread cannot be had.
    bool start(const Backend* backend, Device* device, const std::string& id, int rate, int channels,
               int64_t reopen_interval_ns = kReopenIntervalNs);
    void stop();  // ends the thread, closes the device, forgets every stream
    bool running() const { return thread_.joinable(); }

    int channels() const { return channels_; }
    // Publishes `stream` on `channel`; false when the channel is taken.
    bool add(int channel, FSOUND_STREAM* stream);
    // Unpublishes the stream on `channel`; once this returns its callback is not running
    // and will not be called again.
    void remove(int channel);
    int playing() const;                    // channels holding a stream
    long underruns() const { return underruns_.load(std::memory_order_relaxed); }
    OutputStatus status() const;            // any thread

private:
    void run();                        // the thread's loop
    void mix_pass();                   // one block of every playing stream into acc_
    void fill(FSOUND_STREAM* stream);  // one block of one stream, added to acc_
    void output();                     // the block to the device, or to the clock
    void lose_device();                // the device failed: hand it over, go on by the clock
    void take_device();                // a reopened device, if one is ready

    const Backend* backend_ = nullptr;
    Device* device_ = nullptr;   // null once lost: the clock paces instead
    Pacer pacer_;                // used without a device
    Reopener reopener_;          // opens a lost device again
    int rate_ = 44100;           // frames per second
    int channels_ = 0;
    std::unique_ptr<std::atomic<FSOUND_STREAM*>[]> slots_;  // one per channel
    std::unique_ptr<int32_t[]> acc_;    // kBlockFrames * 2 summed samples
    std::unique_ptr<int16_t[]> block_;  // one stream's block, then the saturated sum
    std::atomic<bool> quit_{false};
    std::atomic<uint64_t> pass_{0};  // odd while a pass reads the slots
    std::atomic<long> underruns_{0};
    std::atomic<int> state_{static_cast<int>(OutputState::Closed)};
    std::atomic<int> losses_{0};
    std::atomic<int> reopens_{0};
    std::thread thread_;
};

}  // namespace fsound
