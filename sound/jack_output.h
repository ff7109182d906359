// The JACK output: one client whose process callback runs the streams' passes at JACK's
// period size, with no thread of its own. Ports: master_L/R (the mix), one pair per
// stream named after it (NAME_L, NAME_R), and the event ports midi_in / midi_out, whose
// events the pass hands to the pass client at their frames.
//
// When the server goes away (killed, restarted), a watcher thread of the output closes
// the dead client and opens it again once a second until the server answers, with the
// same ports and the connections they had (sound/jack_links.h); meanwhile the watcher
// keeps those connections as they change. The streams stay published throughout.
//
// Threads: every public member function belongs to the program's main thread; process()
// and the notices run on JACK's threads, the watcher on its own. The main thread and the
// watcher share the client under a lock; the process callback takes no lock, allocates
// nothing and prints nothing.
#pragma once

#include <jack/jack.h>
#include <semaphore.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sound/jack_links.h"
#include "sound/jack_options.h"
#include "sound/output.h"

namespace fsound {

class JackOutput final : public Output, private PassTarget {
  public:
    static constexpr int kMaxChannels = 32;

    static constexpr int64_t kRetryNs =
        1'000'000'000;  // one attempt a second while the server is gone
    static constexpr int64_t kSettleNs = 200'000'000;  // connections kept once they settle

    explicit JackOutput(const JackOptions& options) : options_(options) { sem_init(&wake_, 0, 0); }
    ~JackOutput() override {
        close();
        sem_destroy(&wake_);
    }

    // Opens the client (the driver names the server, which libjack finds by itself),
    // registers the fixed ports and activates it, at the server's rate.
    int open(const std::string& id, int rate, int channels, std::string& detail) override;
    // Runs the client's last pass (finish), then closes the client; streams are forgotten.
    void close() override;
    int rate() const override { return rate_; }
    // Gone while the server is away, Playing again once the client is back.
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
    static void on_registration(jack_port_id_t port, int registered, void* self);
    bool lost() const { return lost_.load(std::memory_order_relaxed); }
    // Opens the client with every port (the streams' too), activates and connects it.
    int join(const std::string& name, std::string& detail);
    void leave();  // closes the client, whatever state its server is in
    bool register_pair(int channel, const FSOUND_STREAM* stream);
    std::vector<jack_port_t*> own_ports() const;
    int heard_latency() const;  // notification thread
    void changed();             // a notice: connections or ports changed, or the server went away
    // The watcher thread: keeps the connections, brings the client back.
    void watch();
    void come_back();
    void wait(int64_t ns);
    void process(int frames);
    void begin(int frames) override;
    void part(int channel, int at, const int16_t* samples, int frames) override;
    void mixed(int at, const int16_t* samples, int frames) override;
    void silence(int from, int to) override;
    void connect_master();

    const JackOptions options_;
    std::string name_;  // the client's name as the server gave it, for a return
    std::atomic<jack_client_t*> client_{nullptr};
    // The ports: written by the main thread or the watcher before the client is active or
    // before the stream is published, read by JACK's threads.
    std::atomic<jack_port_t*> master_[2] = {};
    std::atomic<jack_port_t*> midi_in_{nullptr};
    std::atomic<jack_port_t*> midi_out_{nullptr};
    float* master_out_[2] = {nullptr, nullptr};  // this cycle's buffers (audio thread)
    std::atomic<jack_port_t*> ports_[kMaxChannels][2] = {};
    float* outs_[kMaxChannels][2] = {};  // this cycle's buffers (audio thread)
    int rate_ = 0;
    std::atomic<bool> closing_{false};    // main asks the last cycle to finish the client
    std::atomic<bool> lost_{false};       // the server shut the client down
    std::atomic<uint32_t> out_joins_{0};  // connections made to midi_out so far
    std::mutex lock_;  // the client and its ports, between main thread and watcher
    JackLinks links_;  // under lock_
    std::thread watcher_;
    sem_t wake_;
    std::atomic<bool> quit_{false};     // the watcher ends
    std::atomic<uint32_t> changes_{0};  // notices so far
    std::atomic<int> losses_{0};
    std::atomic<int> returns_{0};
};

// JACK in the output menus: its one driver is the server the client will join.
std::vector<Driver> jack_drivers();

}  // namespace fsound
