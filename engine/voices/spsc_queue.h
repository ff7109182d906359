// A fixed ring handing values from one thread (the producer) to one other (the
// consumer) without locks: each side writes only its own index, and reads the other's
// with acquire order, so a slot is filled before the producer publishes it and emptied
// before the consumer gives it back.
//
// Allocation: none; the slots live inside the object. push() never waits: on a full
// ring it refuses the value and returns false, and the caller decides what is lost.
// One producer and one consumer at a time: handing a side over to another thread needs
// a happens-before between the two (a thread's start or join, or an atomic hand-over).
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

namespace synth {

template <typename T, uint32_t Capacity>
class SpscQueue {
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "capacity: a power of two");
    static_assert(std::is_trivially_copyable_v<T>, "values are copied into the slots");

  public:
    // Producer: false, and nothing queued, when the ring is full.
    bool push(const T& value) {
        const uint32_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) == Capacity) return false;
        slots_[tail & kMask] = value;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer: false when nothing waits.
    bool pop(T& out) {
        const uint32_t head = head_.load(std::memory_order_relaxed);
        if (tail_.load(std::memory_order_acquire) == head) return false;
        out = slots_[head & kMask];
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    // Consumer: true when pop() would find a value.
    bool waiting() const {
        return tail_.load(std::memory_order_acquire) != head_.load(std::memory_order_relaxed);
    }

    static constexpr uint32_t capacity() { return Capacity; }

  private:
    static constexpr uint32_t kMask = Capacity - 1;
    // Free-running counts (they wrap together); apart so that each side's writes do not
    // bounce the other's cache line.
    alignas(64) std::atomic<uint32_t> head_{0};  // consumer: values taken
    alignas(64) std::atomic<uint32_t> tail_{0};  // producer: values queued
    alignas(64) T slots_[Capacity] = {};
};

}  // namespace synth
