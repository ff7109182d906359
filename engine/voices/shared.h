// A field shared between the user interface thread and the audio thread (the thread
// that renders the instruments: the mixing thread, or JACK's process callback, which
// also applies MIDI). Every shared field is one 32-bit value read and written whole;
// relaxed order is enough because no field publishes another. A read-modify-write such
// as += is a load then a store, not an atomic update: where both threads write a field,
// the last write wins. While the streams play, both threads write:
//   - Next_Pattern: queued by the interface (or MIDI Program Change), taken and cleared
//     by the step clock in one exchange, so a queued pattern is never lost;
//   - Step, Step_Sample and Pattern: run by the step clock (and MIDI clock), which
//     writes them back with publish(), so an interface write during a block is kept;
//   - Enveloppe_Level with the LFO on: moved by the LFO, adjusted by the interface;
//   - the fields a MIDI Control Change sets (rack/midi/cc_table.cpp), which keys and
//     knobs also change: a key and a CC in the same block keep one of the two;
//   - every field of a state record loaded while the stream plays, NoteDur included.
// Apart from that load, BPM and NoteDur have one writer, the audio thread: the
// interface asks for a tempo (tempo.h).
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
    Shared& operator=(const Shared& o) {
        set(o.get());
        return *this;
    }
    Shared& operator=(T v) {
        set(v);
        return *this;
    }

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

    Shared& operator+=(T d) {
        set(get() + d);
        return *this;
    }
    Shared& operator-=(T d) {
        set(get() - d);
        return *this;
    }
    Shared& operator*=(T d) {
        set(get() * d);
        return *this;
    }

  private:
    std::atomic<T> v_;
};

using sint = Shared<int32_t>;
using sreal = Shared<float>;
static_assert(sizeof(sint) == 4 && sizeof(sreal) == 4, "shared fields are 32-bit");
static_assert(std::atomic<int32_t>::is_always_lock_free && std::atomic<float>::is_always_lock_free,
              "shared fields must never take a lock");

}  // namespace synth
