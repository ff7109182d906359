/*
 * Keeps the held notes packed in press order, newest last, so current() reads the end; press and
 * release both find a note, then close its gap.
 */
#include "rack/midi/held_notes.h"

#include <cmath>

namespace midi {

namespace {

// Removes notes[at], closing the gap; returns the new count.
int remove_at(int8_t* notes, int count, int at) {
    for (int i = at; i + 1 < count; ++i) notes[i] = notes[i + 1];
    return count - 1;
}

int find(const int8_t* notes, int count, int note) {
    for (int i = 0; i < count; ++i)
        if (notes[i] == note) return i;
    return -1;
}

}  // namespace

void HeldNotes::press(int note) {
    if (note < 0 || note > 127) return;
    const int at = find(notes_, count_, note);
    // Dropping the earlier entry keeps each note in the list once and frees its slot, so pressing
    // a held note again in a full list forgets no other.
    if (at >= 0) count_ = remove_at(notes_, count_, at);
    if (count_ == kCapacity) count_ = remove_at(notes_, count_, 0);  // forget the oldest
    notes_[count_++] = static_cast<int8_t>(note);
}

void HeldNotes::release(int note) {
    const int at = find(notes_, count_, note);
    if (at >= 0) count_ = remove_at(notes_, count_, at);
}

void HeldNotes::clear() { count_ = 0; }

float transpose_factor(int note) {
    if (note < 0) return 1.0f;
    // Note 48 gives 2^(-12 / 12) = 0.5, note 67 gives 2^(7 / 12), about 1.498.
    return std::exp2(static_cast<float>(note - kMiddleC) / 12.0f);
}

}  // namespace midi
