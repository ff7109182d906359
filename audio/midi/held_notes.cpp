/*
 * Only clear() changes state; transpose_factor() is 1 for every note.
 */
#include "audio/midi/held_notes.h"

namespace midi {

void HeldNotes::press(int) {}
void HeldNotes::release(int) {}
void HeldNotes::clear() { count_ = 0; }
float transpose_factor(int) { return 1.0f; }

}  // namespace midi
