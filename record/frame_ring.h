// A single-producer single-consumer ring of 16-bit stereo frames: the audio thread puts
// the mix in, the recorder's writer thread takes it out. Lock-free and wait-free on
// both sides; the memory is taken once, at construction, so push() never allocates.
//
// Thread: push() on the producer only (the audio thread), pop() and skip_all() on the
// consumer only. Indexes count frames for ever (64 bits do not wrap in practice); the
// position in memory is the index modulo the capacity, a power of two.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

class FrameRing {
  public:
    explicit FrameRing(size_t capacity_frames);  // rounded up to a power of two

    size_t capacity() const { return mask_ + 1; }
    // All `frames` frames, or nothing when they do not fit: a block is never cut.
    bool push(const int16_t* samples, size_t frames);
    // Up to `max_frames` frames in arrival order; returns how many.
    size_t pop(int16_t* samples, size_t max_frames);
    void skip_all();  // drops what is queued, e.g. what an earlier recording left

  private:
    std::unique_ptr<int16_t[]> data_;  // capacity() frames, two samples each
    size_t mask_;
    std::atomic<uint64_t> write_{0};  // frames pushed so far; only the producer stores it
    std::atomic<uint64_t> read_{0};   // frames taken so far; only the consumer stores it
};
