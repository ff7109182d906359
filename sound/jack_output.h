// The JACK output: one client whose process callback runs the streams' passes at JACK's
// period size, with no thread of its own. Ports: master_L/R (the mix), one pair per
// stream named after it (NAME_L, NAME_R), and the event ports midi_in / midi_out, whose
// events the pass hands to the pass client at their frames.
//
// Threads: every member function belongs to the program's main thread; process() and
// the shutdown notice run on JACK's threads. Streams are handed over by the StreamHost;
// the process callback takes no lock, allocates nothing and prints nothing.
#pragma once

#include <jack/jack.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "sound/jack_options.h"
#include "sound/output.h"

namespace fsound {

class JackOutput final : public Output, private PassTarget {
public:
    static constexpr int kMaxChannels = 32;

    explicit JackOutput(const JackOptions& options) : options_(options) {}
    ~JackOutput() override { close(); }

    // Opens the client (the driver names the server, which libjack finds by itself),
    // registers the fixed ports and activates it, at the server's rate.
    int open(const std::string& id, int rate, int channels, std::string& detail) override;
    // Runs the client's last pass (finish), then closes the client; streams are forgotten.
    void close() override;
    int rate() const override { return rate_; }
    // A client is not reopened: when its server is gone, the user starts it again.
    OutputStatus status() const override;

    // Registers the stream's port pair and publishes it on `channel`; false when the
    // channel is taken or the ports cannot be had.
    bool add(int channel, FSOUND_STREAM* stream) override;
    void remove(int channel) override;

private:
    static int on_process(jack_nframes_t frames, void* self);
    static void on_shutdown(void* self);
    static void on_connect(jack_port_id_t a, jack_port_id_t b, int connect, void* self);
    static void on_latency(jack_latency_callback_mode_t mode, void* self);
    bool lost() const { return lost_.load(std::memory_order_relaxed); }
    void process(int frames);
    void begin(int frames) override;
    void part(int channel, int at, const int16_t* samples, int frames) override;
    void mixed(int at, const int16_t* samples, int frames) override;
    void silence(int from, int to) override;
    void connect_master();

    const JackOptions options_;
    jack_client_t* client_ = nullptr;
    jack_port_t* master_[2] = {nullptr, nullptr};
    jack_port_t* midi_in_ = nullptr;
    jack_port_t* midi_out_ = nullptr;
    float* master_out_[2] = {nullptr, nullptr};  // this cycle's buffers (audio thread)
    jack_port_t* ports_[kMaxChannels][2] = {};   // written before the stream is published
    float* outs_[kMaxChannels][2] = {};          // this cycle's buffers (audio thread)
    int rate_ = 0;
    std::atomic<bool> closing_{false};  // main asks the last cycle to finish the client
    std::atomic<bool> lost_{false};     // the server shut the client down
    std::atomic<uint32_t> out_joins_{0};  // connections made to midi_out so far
};

// JACK in the output menus: its one driver is the server the client will join.
std::vector<Driver> jack_drivers();

}  // namespace fsound
