// What an output hands to the program inside every pass of its streams: the events
// that came in on its event ports at their frames, the server's transport, and a port
// for outgoing events. The layer gives the bytes no meaning; the rack reads them as MIDI.
// An output without event ports (the mixing thread's) runs the same passes with none.
//
// Every call below is made on the audio thread (the mixing thread or JACK's process
// thread), once per pass or per event: implementations must not lock, allocate, print
// or do file I/O.
#pragma once

#include <cstdint>

#include "sound/transport.h"

namespace fsound {

// Outgoing events of the current pass. Frames must not decrease within a pass.
class EventOut {
  public:
    virtual bool send(int frame, const uint8_t* bytes, int size) = 0;  // false: no room
    // How many times something has connected to the port so far: a count that grows
    // when a follower joins. 0 for a port nothing can connect to.
    virtual uint32_t joins() const { return 0; }

  protected:
    ~EventOut() = default;
};

class PassClient {
  public:
    // Start of a pass of `frames` frames; `transport` is null unless the output reads
    // a server's transport. Outgoing events of the whole pass go to `out` here.
    virtual void begin_pass(int frames, const TransportState* transport, EventOut& out) = 0;
    // One complete event, applied before frame `frame` of the pass is rendered.
    virtual void event(int frame, const uint8_t* bytes, int size) = 0;
    // True while the program holds the streams: they are not rendered (silence).
    virtual bool holding() const = 0;
    // Where the pass, rendered up to frame `from`, is to stop before `to`, for split()
    // between two chunks (a bar line where a song changes its tempo, so the new tempo is
    // heard from that frame); `to` for none.
    virtual int split_at(int /*from*/, int to) { return to; }
    virtual void split(int /*frame*/) {}
    // The last pass before the output closes, instead of begin_pass.
    virtual void finish(EventOut& out) = 0;

  protected:
    ~PassClient() = default;
};

}  // namespace fsound
