/*
 * push() completes no message, and reset() clears the three state fields.
 */
#include "audio/midi/decoder.h"

namespace midi {

bool Decoder::push(uint8_t, uint32_t, Message&) { return false; }

void Decoder::reset() {
    status_ = 0;
    count_ = 0;
    sysex_ = false;
}

}  // namespace midi
