// Byte-stream MIDI decoder for the events of one input port. Keeps running status and a
// SysEx in progress from one event to the next, so a message may be split across events.
// Real-time bytes (F8..FF) are delivered at once wherever they fall, even inside another
// message; SysEx and the system common messages it does not use are skipped; data bytes
// without a status are dropped. Never allocates; constant time per byte: safe in the
// process callback.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rack/midi/message.h"

namespace midi {

class Decoder {
  public:
    // One byte of an event at `frame`; true when it completes a message, written to out.
    bool push(uint8_t byte, uint32_t frame, Message& out);

    // Every byte of one event; sink(const Message&) for each message it completes.
    template <class Sink>
    void feed(uint32_t frame, const uint8_t* bytes, size_t size, Sink&& sink) {
        Message m{};
        for (size_t i = 0; i < size; ++i)
            if (push(bytes[i], frame, m)) sink(m);
    }

    void reset();  // forgets running status and any partial message

  private:
    uint8_t status_ = 0;  // running status (a channel or system common status), 0 none
    uint8_t data_[2] = {};
    uint8_t count_ = 0;   // data bytes gathered for status_
    bool sysex_ = false;  // inside F0 .. F7
};

}  // namespace midi
