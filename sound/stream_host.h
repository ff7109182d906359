// The streams of one output and the pass that renders them, shared by every output
// (the mixing thread, JACK's process callback) and by the offline renderer.
//
// A pass renders the playing streams for a number of frames, in chunks of at most
// chunk_frames: each stream is called in blocks its callback accepts, each block goes
// to the target as the stream's own part and into a 32-bit sum, and the sum at the
// master level (sound/master_level.h), saturated, goes to the target as the mix.
// Incoming events split the pass at their frames and are handed to the pass client
// between the chunks, so they act frame-exactly.
//
// Hand-off: the main thread publishes a stream in a channel's atomic slot; a pass takes
// the slots once, at its start, and marks itself on a counter (odd while it runs), so
// remove() can wait for the one pass that may still hold a stream. The pass takes no
// lock, allocates nothing and prints nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "sound/fsound_stream.h"
#include "sound/pass_client.h"

namespace fsound {

// One incoming event of a pass.
struct Event {
    int frame;
    const uint8_t* bytes;
    int size;
};

// The events that came in for a pass, in frame order.
class EventIn {
  public:
    virtual int count() = 0;
    virtual bool get(int index, Event& event) = 0;  // false: skip this one

  protected:
    ~EventIn() = default;
};

// What an output gives one pass besides its length. No events, no outgoing port and
// no transport by default.
struct PassIo {
    EventIn* in = nullptr;
    EventOut* out = nullptr;
    const TransportState* transport = nullptr;
    bool closing = false;  // the output closes: the client finishes (once) instead of beginning
};

// Where a pass's sound goes; `at` counts frames from the pass's start.
class PassTarget {
  public:
    virtual void begin(int /*frames*/) {}  // the pass's streams are taken (live())
    virtual void part(int /*channel*/, int /*at*/, const int16_t* /*samples*/, int /*frames*/) {}
    virtual void mixed(int at, const int16_t* samples, int frames) = 0;  // saturated mix
    virtual void silence(int from, int to) = 0;  // the client holds the streams

  protected:
    ~PassTarget() = default;
};

class StreamHost {
  public:
    // Main thread, before any pass. False (nothing kept) when memory cannot be had.
    bool start(int channels, int chunk_frames);
    void stop();  // no pass may run: forgets every stream and frees the buffers
    int channels() const { return channels_; }
    // Publishes `stream` on `channel`; false when the channel is taken.
    bool add(int channel, FSOUND_STREAM* stream);
    // Unpublishes the stream on `channel`; once this returns no pass holds it. Passes
    // that will never come back (a server gone) end the wait when `passes_gone` is set.
    void remove(int channel, const std::atomic<bool>* passes_gone = nullptr);
    FSOUND_STREAM* stream(int channel) const { return slots_[channel].load(); }
    int playing() const;  // channels holding a stream
    void set_client(PassClient* client) { client_.store(client); }
    bool client_finished() const { return finished_.load(); }

    // Audio thread: one pass of `frames` frames.
    void pass(int frames, const PassIo& io, PassTarget& target);
    // The stream the running pass took on `channel` (null: none); for PassTarget::begin.
    FSOUND_STREAM* live(int channel) const { return live_[channel]; }

  private:
    void client_step(PassClient* client, int frames, const PassIo& io);
    void render(PassClient* client, int from, int to, PassTarget& target);
    void render_frames(int from, int to, PassTarget& target);  // in chunks
    void render_chunk(int at, int frames, PassTarget& target);

    int channels_ = 0;
    int chunk_frames_ = 0;
    std::unique_ptr<std::atomic<FSOUND_STREAM*>[]> slots_;  // one per channel
    std::unique_ptr<FSOUND_STREAM*[]> live_;                // the running pass's streams
    std::unique_ptr<int32_t[]> acc_;                        // one chunk's sum
    std::unique_ptr<int16_t[]> part_;                       // one stream's block, then the mix
    std::atomic<PassClient*> client_{nullptr};
    std::atomic<bool> finished_{false};  // the client's finish ran
    std::atomic<uint64_t> pass_{0};      // odd while a pass holds its streams
};

}  // namespace fsound
