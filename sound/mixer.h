// The mixing thread: it owns the open device, calls every playing stream's fill
// callback one block at a time, sums the blocks with 16-bit saturation and writes
// the sum to the device.
//
// A device that fails (write() returns -1) is handed to a Reopener, which opens the same
// device again while the streams go on at the clock's pace; the new device is taken
// between two blocks.
//
// Streams are handed over and rendered by the StreamHost of every output. The thread
// takes no lock, allocates nothing and prints nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "sound/backend.h"
#include "sound/output.h"
#include "sound/pacer.h"
#include "sound/reopener.h"

namespace fsound {

constexpr int kMixerPriority = 10;  // SCHED_FIFO priority of the mixing thread, when allowed

class Mixer final : public Output, private PassTarget {
  public:
    explicit Mixer(const Backend* backend = nullptr) : backend_(backend) {}
    ~Mixer() override { stop(); }

    // Opens device `id` of the back-end given at construction, then start()s on it.
    int open(const std::string& id, int rate, int channels, std::string& detail) override;
    void close() override { stop(); }
    int rate() const override { return rate_; }
    OutputStatus status() const override;  // any thread
    long underruns() const override { return underruns_.load(std::memory_order_relaxed); }

    // Takes over an open device (null: pace by the clock), opened from `id`, and starts
    // the thread. Returns false (device closed) when memory or a thread cannot be had.
    bool start(const Backend* backend, Device* device, const std::string& id, int rate,
               int channels, int64_t reopen_interval_ns = kReopenIntervalNs);
    void stop();  // ends the thread, closes the device, forgets every stream
    bool running() const { return thread_.joinable(); }

  private:
    void run();                                                       // the thread's loop
    void mixed(int at, const int16_t* samples, int frames) override;  // the pass's mix, to block_
    void silence(int from, int to) override;
    void output();       // the block to the device, or to the clock
    void lose_device();  // the device failed: hand it over, go on by the clock
    void take_device();  // a reopened device, if one is ready

    const Backend* backend_ = nullptr;
    Device* device_ = nullptr;              // null once lost: the clock paces instead
    Pacer pacer_;                           // used without a device
    Reopener reopener_;                     // opens a lost device again
    int rate_ = 44100;                      // frames per second
    int16_t block_[kBlockFrames * 2] = {};  // the pass's mix, for the device
    std::atomic<bool> quit_{false};
    std::atomic<long> underruns_{0};
    std::atomic<int> state_{static_cast<int>(OutputState::Closed)};
    std::atomic<int> losses_{0};
    std::atomic<int> reopens_{0};
    std::thread thread_;
};

}  // namespace fsound
