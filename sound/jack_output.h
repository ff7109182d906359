// The JACK output: one client whose process callback renders every playing stream at
// JACK's period size, with no thread of its own. Ports: master_L/R (the mix, summed
// and saturated as the mixing thread does), one pair per stream named after it
// (NAME_L, NAME_R), and midi_in / midi_out, served by a MidiSink.
//
// Threads: every member function belongs to the program's main thread; process() and
// the shutdown notice run on JACK's threads. Streams and the sink are handed over
// through atomics; the process callback takes no lock, allocates nothing and prints
// nothing.
#pragma once

#include <jack/jack.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "sound/fsound_stream.h"
#include "sound/jack_options.h"
#include "sound/midi_sink.h"

namespace fsound {

class JackOutput {
public:
    static constexpr int kMaxChannels = 32;

    ~JackOutput() { stop(); }

    // Opens the client, registers the fixed ports and activates it. Returns 0 or an
    // FMOD_ERRORS code; `detail` then says why in one line.
    int start(const JackOptions& options, int channels, MidiSink* sink, std::string& detail);
    // The sink from the next cycle on (null: MIDI in is dropped, nothing goes out).
    void set_sink(MidiSink* sink) { sink_.store(sink); }
    // Sends the sink's last cycle, then closes the client; streams are forgotten.
    void stop();
    bool running() const { return client_ != nullptr; }
    bool lost() const { return lost_.load(std::memory_order_relaxed); }
    int rate() const { return rate_; }
    int channels() const { return channels_; }

    // Registers the stream's port pair and publishes it on `channel`; false when the
    // channel is taken or the ports cannot be had.
    bool add(int channel, FSOUND_STREAM* stream);
    // Unpublishes the stream; once this returns its callback is not running.
    void remove(int channel);
    int playing() const;

private:
    struct Slot {
        std::atomic<FSOUND_STREAM*> stream{nullptr};
        jack_port_t* port[2] = {nullptr, nullptr};  // written before the stream is published
        float* out[2] = {nullptr, nullptr};         // this cycle's port buffers (audio thread)
    };

    static int on_process(jack_nframes_t frames, void* self);
    static void on_shutdown(void* self);
    void process(int frames);
    void begin_ports(int frames);
    void render(int from, int to);
    void render_chunk(int at, int frames);
    void silence(int from, int to);
    void wait_for_pass();
    void connect_master();

    jack_client_t* client_ = nullptr;
    jack_port_t* master_[2] = {nullptr, nullptr};
    jack_port_t* midi_in_ = nullptr;
    jack_port_t* midi_out_ = nullptr;
    float* master_out_[2] = {nullptr, nullptr};  // this cycle's buffers (audio thread)
    Slot slots_[kMaxChannels];
    int channels_ = 0;
    int rate_ = 0;
    bool transport_ = false;
    std::atomic<MidiSink*> sink_{nullptr};
    std::atomic<bool> closing_{false};   // main asks the last cycle to finish the sink
    std::atomic<bool> finished_{false};  // the last cycle ran
    std::atomic<bool> lost_{false};      // the server shut the client down
    std::atomic<uint64_t> pass_{0};      // odd while a cycle reads the slots
    int32_t acc_[kBlockFrames * 2] = {};  // one chunk's mix, 32-bit
    int16_t block_[kBlockFrames * 2] = {};
};

}  // namespace fsound
