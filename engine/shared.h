// A field shared between the user interface thread and the audio thread.
// Every shared field is one 32-bit value read and written whole; relaxed order is
// enough because no field publishes another. A read-modify-write such as += is a
// load then a store, not an atomic update: each field has one writer at a time
// except Next_Pattern and Enveloppe_Level, where the last write simply wins.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

namespace synth {

template <typename T>
class Shared {
public:
    Shared(T v = T()) : v_(v) {}  // NOLINT: implicit, fields are initialised from plain values
    Shared(const Shared& o) : v_(o.get()) {}
    Shared& operator=(const Shared& o) { set(o.get()); return *this; }
    Shared& operator=(T v) { set(v); return *this; }

    T get() const { return v_.load(std::memory_order_relaxed); }
    void set(T v) { v_.store(v, std::memory_order_relaxed); }
    operator T() const { return get(); }  // NOLINT: reads like the plain field it stands for

    T exchange(T v) { return v_.exchange(v, std::memory_order_relaxed); }

    // Writes back v, worked out from `seen` read earlier, unless another thread wrote the
    // field since: the audio thread ends each block this way, so a write from the interface
    // during the block is kept. Nothing is written when the value did not change.
    void publish(T seen, T v) {
        if (std::memcmp(&seen, &v, sizeof(T)) != 0)
            v_.compare_exchange_strong(seen, v, std::memory_order_relaxed);
    }

    Shared& operator+=(T d) { set(get() + d); return *this; }
    Shared& operator-=(T d) { set(get() - d); return *this; }
    Shared& operator*=(T d) { set(get() * d); return *this; }

private:
    std::atomic<T> v_;
};

using sint = Shared<int32_t>;
using sreal = Shared<float>;
static_assert(sizeof(sint) == 4 && sizeof(sreal) == 4, "shared fields are 32-bit");
static_assert(std::atomic<int32_t>::is_always_lock_free && std::atomic<float>::is_always_lock_free,
              "shared fields must never take a lock");

}  // namespace synth
