// The notes held on one channel, in the order they were pressed: the last one still held
// is the one that counts ("last note priority"), and releasing it falls back to the one
// held before. Holds up to 16 notes; pressing more forgets the oldest.
// Never allocates; bounded time per call: safe in the process callback.
#pragma once

#include <cstdint>

namespace midi {

class HeldNotes {
  public:
    static constexpr int kCapacity = 16;

    void press(int note);    // 0..127; pressing a held note moves it to the top
    void release(int note);  // a note not held is ignored
    void clear();
    int current() const { return count_ > 0 ? notes_[count_ - 1] : -1; }  // -1: none held

  private:
    int8_t notes_[kCapacity] = {};
    int count_ = 0;
};

constexpr int kMiddleC = 60;

// Frequency factor of a note against middle C: 2^((note - 60) / 12); 1 for no note (-1).
float transpose_factor(int note);

}  // namespace midi
