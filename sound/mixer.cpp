#include "sound/mixer.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <system_error>

namespace fsound {

namespace {
constexpr int kBlockSamples = kBlockFrames * 2;  // left and right

// A real-time class keeps the blocks coming while other programs load the CPU. The
// thread always waits on the device (or the clock) between blocks, so it cannot starve
// the system. Refused without the right to it: the thread then runs at normal priority.
void raise_priority(std::thread& thread) {
    sched_param param{};
    param.sched_priority = kMixerPriority;
    pthread_setschedparam(thread.native_handle(), SCHED_FIFO, &param);
}
}  // namespace

bool Mixer::start(const Backend* backend, Device* device, const std::string& id, int rate, int channels,
                  int64_t reopen_interval_ns) {
    stop();
    backend_ = backend;
    device_ = device;
    channels_ = channels;
    slots_.reset(new (std::nothrow) std::atomic<FSOUND_STREAM*>[static_cast<size_t>(channels)]);
    acc_.reset(new (std::nothrow) int32_t[kBlockSamples]);
    block_.reset(new (std::nothrow) int16_t[kBlockSamples]);
    if (!slots_ || !acc_ || !block_) {
        stop();
        return false;
    }
    for (int c = 0; c < channels; ++c) slots_[c].store(nullptr);
    rate_ = rate;
    pacer_.start(rate);
    quit_.store(false);
    underruns_.store(0);
    losses_.store(0);
    reopens_.store(0);
    // Without a device from the start the clock plays the part: nothing to reopen.
    state_.store(static_cast<int>(OutputState::Playing));
    if (device != nullptr && !reopener_.start(backend, id, rate, reopen_interval_ns)) {
        stop();
        return false;
    }
    try {
        thread_ = std::thread(&Mixer::run, this);
    } catch (const std::system_error&) {
        stop();
        return false;
    }
    raise_priority(thread_);
    return true;
}

void Mixer::stop() {
    quit_.store(true);
    if (thread_.joinable()) thread_.join();
    reopener_.stop();
    if (device_ != nullptr) backend_->close(device_);
    state_.store(static_cast<int>(OutputState::Closed));
    device_ = nullptr;
    backend_ = nullptr;
    channels_ = 0;
    slots_.reset();
    acc_.reset();
    block_.reset();
}

bool Mixer::add(int channel, FSOUND_STREAM* stream) {
    FSOUND_STREAM* empty = nullptr;
    return slots_[channel].compare_exchange_strong(empty, stream);
}

void Mixer::remove(int channel) {
    slots_[channel].store(nullptr);
    // A pass that began before the store may still hold the stream: wait for it to end.
    // (The slot store and the pass counter are sequentially consistent, so a pass that
    // read the old pointer has made pass_ odd before this load.)
    const uint64_t seen = pass_.load();
    if (seen % 2 == 0) return;
    const timespec pause{0, 200'000};  // 0.2 ms; a pass takes well under one block
    while (pass_.load() == seen) nanosleep(&pause, nullptr);
}

OutputStatus Mixer::status() const {
    return {static_cast<OutputState>(state_.load(std::memory_order_relaxed)), losses_.load(std::memory_order_relaxed),
            reopens_.load(std::memory_order_relaxed)};
}

int Mixer::playing() const {
    int n = 0;
    for (int c = 0; c < channels_; ++c) n += slots_[c].load(std::memory_order_relaxed) != nullptr;
    return n;
}

void Mixer::run() {
    while (!quit_.load(std::memory_order_acquire)) {
        mix_pass();
        output();
    }
}

void Mixer::mix_pass() {
    std::fill_n(acc_.get(), kBlockSamples, 0);
    pass_.fetch_add(1);  // odd: slots are being read
    for (int c = 0; c < channels_; ++c) {
        FSOUND_STREAM* stream = slots_[c].load();
        if (stream != nullptr) fill(stream);
    }
    pass_.fetch_add(1);
}

void Mixer::fill(FSOUND_STREAM* stream) {
    // The stream's blocks may be shorter than the mix block: call it until the block is full.
    for (int done = 0; done < kBlockSamples;) {
        const int samples = std::min(stream->block_bytes / 2, kBlockSamples - done);
        int16_t* part = block_.get() + done;
        std::memset(part, 0, static_cast<size_t>(samples) * sizeof(int16_t));
        stream->callback(stream, part, samples * 2, stream->userdata);
        accumulate(acc_.get() + done, part, samples);
        done += samples;
    }
}

void Mixer::output() {
    saturate(acc_.get(), block_.get(), kBlockSamples);
    if (device_ == nullptr) take_device();
    int late = 0;
    if (device_ != nullptr) {
        late = backend_->write(device_, block_.get(), kBlockFrames);
        if (late < 0) {
            lose_device();
            late = 0;
        }
    } else {
        late = pacer_.wait(kBlockFrames);
    }
    if (late > 0) underruns_.fetch_add(late, std::memory_order_relaxed);
}

// The block that failed is lost with the device; the streams go on at the pace they
// would have on it, so their step clocks keep time while the device is away.
void Mixer::lose_device() {
    reopener_.lost(device_);
    device_ = nullptr;
    pacer_.start(rate_);
    losses_.fetch_add(1, std::memory_order_relaxed);
    state_.store(static_cast<int>(OutputState::Lost), std::memory_order_relaxed);
}

void Mixer::take_device() {
    device_ = reopener_.take();
    if (device_ == nullptr) return;
    reopens_.fetch_add(1, std::memory_order_relaxed);
    state_.store(static_cast<int>(OutputState::Playing), std::memory_order_relaxed);
}

}  // namespace fsound
