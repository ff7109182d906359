// What the JACK output hands to the rack inside its process callback: the incoming
// MIDI messages at their frames, the transport, and a port for outgoing MIDI.
//
// Every call below is made on JACK's process thread, once per cycle or per message:
// implementations must not lock, allocate, print or do file I/O.
#pragma once

#include <cstdint>

#include "rack/midi/transport.h"

namespace fsound {

// Outgoing MIDI of the current cycle. Frames must not decrease within a cycle.
class MidiOut {
public:
    virtual bool send(int frame, const uint8_t* bytes, int size) = 0;  // false: no room

protected:
    ~MidiOut() = default;
};

class MidiSink {
public:
    // Start of a cycle of `frames` frames; `transport` is null unless the rack follows
    // the JACK transport. Outgoing clock of the whole cycle goes to `out` here.
    virtual void begin_cycle(int frames, const midi::TransportState* transport, MidiOut& out) = 0;
    // One complete message, applied before frame `frame` of the cycle is rendered.
    virtual void message(int frame, const uint8_t* bytes, int size) = 0;
    // True while the rack is stopped: the streams are not rendered (steps hold, silence).
    virtual bool holding() const = 0;
    // The last cycle before the output closes (sends Stop to followers).
    virtual void finish(MidiOut& out) = 0;

protected:
    ~MidiSink() = default;
};

}  // namespace fsound
