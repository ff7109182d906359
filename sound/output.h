// An output plays the streams once FSOUND_Init has opened it. Every output code of the
// layer names one kind: a device family written by the mixing thread (Mixer, over a
// Backend), or a JACK client whose process callback renders the streams itself
// (JackOutput). The FSOUND_* operations see only this interface.
//
// Threads: every member function belongs to the program's main thread.
#pragma once

#include <string>
#include <vector>

#include "sound/backend.h"
#include "sound/fsound.h"
#include "sound/fsound_stream.h"
#include "sound/stream_host.h"

namespace fsound {

class Output {
  public:
    virtual ~Output() = default;

    // Opens driver `id` for `channels` channels at `rate` frames per second (or at the
    // server's: rate() says) and starts playing. Returns 0 or an FMOD_ERRORS code;
    // `detail` then says why in one line when the code alone does not.
    // On failure `detail` may say why; on success it may hold a line for the user about
    // what had to differ from the request.
    virtual int open(const std::string& id, int rate, int channels, std::string& detail) = 0;
    // Stops playing and closes the device; streams are forgotten.
    virtual void close() = 0;
    virtual int rate() const = 0;
    virtual OutputStatus status() const = 0;  // any thread
    virtual long underruns() const { return 0; }

    int channels() const { return host_.channels(); }
    int playing() const { return host_.playing(); }
    // Publishes `stream` on `channel`; false when the channel is taken or the output
    // cannot carry another stream.
    virtual bool add(int channel, FSOUND_STREAM* stream) { return host_.add(channel, stream); }
    // Unpublishes the stream on `channel`; once this returns its callback is not running
    // and will not be called again.
    virtual void remove(int channel) { host_.remove(channel); }
    // The program's hook into every pass (null: none), from the next pass on.
    void set_client(PassClient* client) { host_.set_client(client); }

  protected:
    StreamHost host_;
};

// The kind of output behind an output code.
struct OutputKind {
    std::vector<Driver> (*list_drivers)();  // the system's default first
    Output* (*make)();                      // a closed output of this kind; null without memory
};

// The kind serving an output code, null for codes with none.
const OutputKind* output_kind(int code);

}  // namespace fsound
