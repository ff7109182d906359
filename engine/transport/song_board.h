// How the audio thread gets the arrangement the interface thread edits, without a lock:
// the interface thread publishes an immutable copy, swapped in by one atomic pointer; the
// audio thread takes the newest at the start of each pass and uses it to the end of the
// pass. A copy is freed on the interface thread once the audio thread has moved on from
// it (it announces the copy it uses, as a hazard pointer, before trusting it).
//
// Also the song position: sixteenths since bar 1, written by the audio thread (the song
// player), read by any thread for the position display, one 32-bit atomic.
//
// Threads: publish() and collect() on the interface thread (they allocate and free);
// take() and release() on the audio thread (bounded, no allocation); position() anywhere.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/compose/arrangement.h"

namespace synth {

class SongBoard {
  public:
    SongBoard();
    ~SongBoard();
    SongBoard(const SongBoard&) = delete;
    SongBoard& operator=(const SongBoard&) = delete;

    // Interface thread: `song` is what the audio thread plays from its next pass.
    void publish(const Arrangement& song);
    // Interface thread: frees the copies the audio thread no longer holds (publish does it).
    void collect();

    // Audio thread: the newest copy, valid until release() or the next take(): a caller
    // must not keep it across another take() (the copy it held may then be freed).
    const Arrangement& take();
    void release();  // the audio thread holds nothing (the stream stops)

    // The song position in sixteenths since bar 1 (the song player keeps it).
    int32_t position() const { return position_.load(std::memory_order_relaxed); }
    void set_position(int32_t sixteenths) {
        position_.store(sixteenths, std::memory_order_relaxed);
    }

  private:
    std::atomic<const Arrangement*> latest_;
    std::atomic<const Arrangement*> in_use_{nullptr};
    std::vector<std::unique_ptr<const Arrangement>> kept_;  // interface thread only
    std::atomic<int32_t> position_{0};
};

}  // namespace synth
