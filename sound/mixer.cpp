#include "sound/mixer.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <system_error>

#include "sound/mix_tap.h"

namespace fsound {

namespace {

// A real-time class keeps the blocks coming while other programs load the CPU. The
// thread always waits on the device (or the clock) between blocks, so it cannot starve
// the system. Refused without the right to it: the thread then runs at normal priority.
void raise_priority(std::thread& thread) {
    sched_param param{};
    param.sched_priority = kMixerPriority;
    pthread_setschedparam(thread.native_handle(), SCHED_FIFO, &param);
}
}  // namespace

int Mixer::open(const std::string& id, int rate, int channels, std::string&) {
    Device* device = nullptr;
    const int code = backend_->open(id, rate, &device);
    if (code != FMOD_ERR_NONE) return code;
    return start(backend_, device, id, rate, channels) ? FMOD_ERR_NONE : FMOD_ERR_MEMORY;
}

bool Mixer::start(const Backend* backend, Device* device, const std::string& id, int rate,
                  int channels, int64_t reopen_interval_ns) {
    stop();
    backend_ = backend;
    device_ = device;
    if (!host_.start(channels, kBlockFrames)) {
        stop();
        return false;
    }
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
    host_.stop();
}

OutputStatus Mixer::status() const {
    return {static_cast<OutputState>(state_.load(std::memory_order_relaxed)),
            losses_.load(std::memory_order_relaxed), reopens_.load(std::memory_order_relaxed)};
}

void Mixer::run() {
    while (!quit_.load(std::memory_order_acquire)) {
        host_.pass(kBlockFrames, PassIo{}, *this);
        output();
    }
}

void Mixer::mixed(int at, const int16_t* samples, int frames) {
    std::copy_n(samples, frames * 2, block_ + at * 2);
}

void Mixer::silence(int from, int to) { std::fill(block_ + from * 2, block_ + to * 2, int16_t{0}); }

void Mixer::output() {
    tap_mix(block_, kBlockFrames, rate_);
    if (device_ == nullptr) take_device();
    int late = 0;
    if (device_ != nullptr) {
        late = backend_->write(device_, block_, kBlockFrames);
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
