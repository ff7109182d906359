#include "record/frame_ring.h"

#include <algorithm>
#include <cstring>

namespace {

size_t power_of_two(size_t n) {
    size_t p = 1;
    while (p < n) p <<= 1;
    return p;
}

}  // namespace

FrameRing::FrameRing(size_t capacity_frames)
    : data_(new int16_t[power_of_two(capacity_frames) * 2]()),
      mask_(power_of_two(capacity_frames) - 1) {}

bool FrameRing::push(const int16_t* samples, size_t frames) {
    const uint64_t w = write_.load(std::memory_order_relaxed);
    const uint64_t r = read_.load(std::memory_order_acquire);
    if (capacity() - (w - r) < frames) return false;
    // At most two copies: up to the end of the memory, then from its start.
    const size_t at = static_cast<size_t>(w) & mask_;
    // With capacity 8, w = 6 and 4 frames, two go to positions 6 and 7 and two to 0 and 1. A frame
    // is two samples, four bytes.
    const size_t first = std::min(frames, capacity() - at);
    std::memcpy(data_.get() + at * 2, samples, first * 4);
    std::memcpy(data_.get(), samples + first * 2, (frames - first) * 4);
    write_.store(w + frames, std::memory_order_release);
    return true;
}

size_t FrameRing::pop(int16_t* samples, size_t max_frames) {
    const uint64_t r = read_.load(std::memory_order_relaxed);
    const uint64_t w = write_.load(std::memory_order_acquire);
    const size_t frames = std::min(static_cast<size_t>(w - r), max_frames);
    const size_t at = static_cast<size_t>(r) & mask_;
    const size_t first = std::min(frames, capacity() - at);
    std::memcpy(samples, data_.get() + at * 2, first * 4);
    std::memcpy(samples + first * 2, data_.get(), (frames - first) * 4);
    read_.store(r + frames, std::memory_order_release);
    return frames;
}

void FrameRing::skip_all() {
    read_.store(write_.load(std::memory_order_acquire), std::memory_order_release);
}
