#include "sound/jack_output.h"

#include <jack/midiport.h>
#include <jack/transport.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "sound/float_ports.h"
#include "sound/mix_tap.h"
#include "sound/pacer.h"

namespace fsound {

namespace {

constexpr const char* kNoServer =
    "No JACK server is running: start one (jackd -d alsa, or qjackctl), or run the program "
    "under PipeWire's JACK (pw-jack).";
// Upper bound, 500 ms, on how long close() waits for the finishing pass, so a stalled server
// cannot hang the program.
constexpr int64_t kFinishWaitNs = 500'000'000;  // the last cycle comes within a period

// libjack prints its own connection errors; the layer reports failures in one line.
void quiet(const char*) {}

// Kept outside the class because playback_latency() has no output object to ask. Relaxed order is
// enough: the number guards no other data.
std::atomic<int> g_playback_latency{0};  // frames; the open client's master pair

class PortEventOut final : public EventOut {
  public:
    PortEventOut(void* buffer, uint32_t joins) : buffer_(buffer), joins_(joins) {}
    uint32_t joins() const override { return joins_; }
    bool send(int frame, const uint8_t* bytes, int size) override {
        // JACK refuses the event when the buffer has no room left, or when the frame is outside
        // the cycle or earlier than the last one written; that comes back as false.
        return jack_midi_event_write(buffer_, static_cast<jack_nframes_t>(frame), bytes,
                                     static_cast<size_t>(size)) == 0;
    }

  private:
    void* buffer_;
    uint32_t joins_;
};

class PortEventIn final : public EventIn {
  public:
    explicit PortEventIn(void* buffer) : buffer_(buffer) {}
    int count() override { return static_cast<int>(jack_midi_get_event_count(buffer_)); }
    bool get(int index, Event& event) override {
        jack_midi_event_t e{};
        if (jack_midi_event_get(&e, buffer_, static_cast<uint32_t>(index)) != 0) return false;
        // e.buffer points into JACK's port buffer, so the bytes must be used or copied before the
        // cycle ends.
        event = {static_cast<int>(e.time), e.buffer, static_cast<int>(e.size)};
        return true;
    }

  private:
    void* buffer_;
};

float* port_buffer(jack_port_t* port, int frames) {
    return static_cast<float*>(jack_port_get_buffer(port, static_cast<jack_nframes_t>(frames)));
}

void read_transport(jack_client_t* client, TransportState& state) {
    jack_position_t pos{};
    state.rolling = jack_transport_query(client, &pos) == JackTransportRolling;
    state.frame = pos.frame;
    state.has_bbt = (pos.valid & JackPositionBBT) != 0;
    // JACK fills the bar and beat fields only when the valid bit is set. Returning here leaves the
    // caller's values for them untouched, so readers must check has_bbt first.
    if (!state.has_bbt) return;
    state.bpm = pos.beats_per_minute;
    state.bar = pos.bar;
    state.beat = pos.beat;
    state.tick = pos.tick;
    state.ticks_per_beat = pos.ticks_per_beat;
    state.beats_per_bar = pos.beats_per_bar;
}

void pause_briefly() {
    const timespec pause{0, 200'000};  // 0.2 ms: a cycle at 128 frames lasts about 3 ms
    nanosleep(&pause, nullptr);
}

}  // namespace

std::vector<Driver> jack_drivers() {
    // The server named by JACK_DEFAULT_SERVER, as libjack chooses it.
    const char* server = std::getenv("JACK_DEFAULT_SERVER");
    // A variable that is set but empty counts as unset.
    const std::string name = server != nullptr && server[0] != '\0' ? server : "default";
    return {{"JACK server \"" + name + "\"", name}};
}

int JackOutput::open(const std::string&, int, int channels, std::string& detail) {
    close();
    if (channels > kMaxChannels) return FMOD_ERR_INVALID_PARAM;
    if (!host_.start(channels, kBlockFrames)) return FMOD_ERR_MEMORY;
    jack_set_error_function(quiet);
    jack_set_info_function(quiet);
    losses_.store(0);
    returns_.store(0);
    rate_ = 0;
    links_ = JackLinks();
    const int code = join(options_.client_name, detail);
    if (code != FMOD_ERR_NONE) {
        host_.stop();
        return code;
    }
    name_ = jack_get_client_name(client_.load());
    quit_.store(false);
    try {
        watcher_ = std::thread(&JackOutput::watch, this);
    } catch (const std::system_error&) {  // plays on; a server that goes stays gone
    }
    return FMOD_ERR_NONE;
}

int JackOutput::join(const std::string& name, std::string& detail) {
    jack_status_t status{};
    jack_client_t* client = jack_client_open(name.c_str(), JackNoStartServer, &status);
    if (client == nullptr) {
        detail = (status & JackServerFailed) != 0
                     ? kNoServer
                     : "The JACK server refused the client \"" + name + "\".";
        return FMOD_ERR_INIT;
    }
    if ((status & JackNameNotUnique) != 0) {
        detail = "The JACK client name \"" + name + "\" is taken: the server named this rack \"" +
                 jack_get_client_name(client) + "\".";
    }
    const int rate = static_cast<int>(jack_get_sample_rate(client));
    if (rate_ != 0 && rate != rate_) {
        // Pitch and tempo were made for the first rate: a server back at another rate is
        // not joined (the screens still say the server is gone).
        jack_client_close(client);
        return FMOD_ERR_INIT;
    }
    client_.store(client);
    if (rate_ == 0) rate_ = rate;
    master_[0].store(
        jack_port_register(client, "master_L", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0));
    master_[1].store(
        jack_port_register(client, "master_R", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0));
    midi_in_.store(
        jack_port_register(client, "midi_in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0));
    midi_out_.store(
        jack_port_register(client, "midi_out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0));
    bool pairs = true;
    for (int c = 0; c < host_.channels(); ++c) {
        if (const FSOUND_STREAM* stream = host_.stream(c))
            pairs = register_pair(c, stream) && pairs;
    }
    closing_.store(false);
    jack_set_process_callback(client, on_process, this);
    jack_on_shutdown(client, on_shutdown, this);
    jack_set_port_connect_callback(client, on_connect, this);
    jack_set_latency_callback(client, on_latency, this);
    jack_set_port_registration_callback(client, on_registration, this);
    const bool ports = master_[0].load() != nullptr && master_[1].load() != nullptr &&
                       midi_in_.load() != nullptr && midi_out_.load() != nullptr && pairs;
    lost_.store(false);
    if (!ports || jack_activate(client) != 0) {
        detail = "The JACK client \"" + name + "\" could not register its ports.";
        leave();
        return FMOD_ERR_INIT;
    }
    if (options_.connect) connect_master();
    return FMOD_ERR_NONE;
}

void JackOutput::connect_master() {
    jack_client_t* client = client_.load();
    const char** playback = jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE,
                                           JackPortIsPhysical | JackPortIsInput);
    if (playback == nullptr) return;  // nothing to connect to: the ports stay free
    for (int side = 0; side < 2 && playback[0] != nullptr; ++side) {
        const char* target = (side == 1 && playback[1] != nullptr) ? playback[1] : playback[0];
        jack_connect(client, jack_port_name(master_[side].load()), target);
    }
    jack_free(playback);
}

void JackOutput::close() {
    quit_.store(true);
    sem_post(&wake_);
    if (watcher_.joinable()) watcher_.join();
    if (client_.load() == nullptr) {
        host_.stop();
        return;
    }
    if (!lost()) {
        // Let one more cycle run the client's finish (Stop to the followers).
        closing_.store(true);
        const int64_t deadline = monotonic_ns() + kFinishWaitNs;
        while (!host_.client_finished() && !lost() && monotonic_ns() < deadline) pause_briefly();
    }
    leave();
    host_.stop();
}

void JackOutput::leave() {
    jack_client_t* client = client_.exchange(nullptr);
    if (client == nullptr) return;
    if (!lost()) jack_deactivate(client);
    jack_client_close(client);
    g_playback_latency.store(0, std::memory_order_relaxed);
    for (auto* port : {&master_[0], &master_[1], &midi_in_, &midi_out_}) port->store(nullptr);
    for (auto& pair : ports_) pair[0] = pair[1] = nullptr;
}

OutputStatus JackOutput::status() const {
    const int losses = losses_.load(std::memory_order_relaxed);
    const int returns = returns_.load(std::memory_order_relaxed);
    if (lost()) return {OutputState::Gone, losses, returns};
    if (client_.load() == nullptr) return {OutputState::Closed, losses, returns};
    return {OutputState::Playing, losses, returns};
}

bool JackOutput::register_pair(int channel, const FSOUND_STREAM* stream) {
    jack_client_t* client = client_.load();
    std::atomic<jack_port_t*>* port = ports_[channel];
    char name[sizeof stream->name + 8];
    for (int side = 0; side < 2; ++side) {
        if (stream->name[0] != '\0') {
            std::snprintf(name, sizeof name, "%s_%c", stream->name, side == 0 ? 'L' : 'R');
        } else {
            std::snprintf(name, sizeof name, "stream-%d_%c", channel, side == 0 ? 'L' : 'R');
        }
        port[side].store(
            jack_port_register(client, name, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0));
    }
    if (port[0].load() != nullptr && port[1].load() != nullptr) return true;
    for (int side = 0; side < 2; ++side) {
        if (jack_port_t* p = port[side].exchange(nullptr)) jack_port_unregister(client, p);
    }
    return false;
}

bool JackOutput::add(int channel, FSOUND_STREAM* stream) {
    const std::lock_guard<std::mutex> hold(lock_);
    if (host_.stream(channel) != nullptr || lost() || client_.load() == nullptr) return false;
    if (!register_pair(channel, stream)) return false;
    if (host_.add(channel, stream)) return true;  // publishes the ports with it
    for (auto& port : ports_[channel]) jack_port_unregister(client_.load(), port.exchange(nullptr));
    return false;
}

// A cycle that began before the slot was emptied may still hold the stream; a server
// that is gone runs no cycle at all.
void JackOutput::remove(int channel) {
    const std::lock_guard<std::mutex> hold(lock_);
    host_.remove(channel, &lost_);
    jack_client_t* client = client_.load();
    for (auto& port : ports_[channel]) {
        jack_port_t* p = port.exchange(nullptr);
        if (p != nullptr && !lost() && client != nullptr) jack_port_unregister(client, p);
    }
}

int JackOutput::on_process(jack_nframes_t frames, void* self) {
    static_cast<JackOutput*>(self)->process(static_cast<int>(frames));
    // JACK treats a non-zero return as an error of the client.
    return 0;
}

// libjack's notification thread: a connection made to midi_out is counted, and the
// next cycle's pass sees the count grow.
void JackOutput::on_connect(jack_port_id_t a, jack_port_id_t b, int connect, void* self) {
    auto* output = static_cast<JackOutput*>(self);
    output->changed();
    jack_client_t* client = output->client_.load();
    jack_port_t* out = output->midi_out_.load();
    if (connect == 0 || out == nullptr || client == nullptr) return;
    if (jack_port_by_id(client, a) == out || jack_port_by_id(client, b) == out)
        output->out_joins_.fetch_add(1, std::memory_order_relaxed);
}

// The server tells the ports' latencies again after every change of connections.
void JackOutput::on_latency(jack_latency_callback_mode_t mode, void* self) {
    if (mode != JackPlaybackLatency) return;
    g_playback_latency.store(static_cast<JackOutput*>(self)->heard_latency(),
                             std::memory_order_relaxed);
}

// What is heard is what the connected ports carry: the master pair when it is
// connected, else the latest of the instruments' connected pairs (a patchbay that takes
// the instruments one by one), else nothing said.
int JackOutput::heard_latency() const {
    const auto latest = [](int most, jack_port_t* port) {
        if (port == nullptr || jack_port_connected(port) <= 0) return most;
        jack_latency_range_t range{};
        jack_port_get_latency_range(port, JackPlaybackLatency, &range);
        return std::max(most, static_cast<int>(range.max));
    };
    int master = -1;
    for (const auto& port : master_) master = latest(master, port.load());
    if (master >= 0) return master;
    int most = 0;
    for (const auto& pair : ports_) {
        for (const auto& port : pair) most = latest(most, port.load());
    }
    return most;
}

int playback_latency() { return g_playback_latency.load(std::memory_order_relaxed); }

void JackOutput::on_shutdown(void* self) {
    // The screens say so (output_status), and the watcher brings the client back; this
    // may run on the process thread: a flag and a semaphore post, nothing more.
    auto* output = static_cast<JackOutput*>(self);
    output->lost_.store(true);
    output->changed();
}

// One cycle: a pass of the period with the MIDI ports as its events.
void JackOutput::process(int frames) {
    const auto n = static_cast<jack_nframes_t>(frames);
    PortEventIn in(jack_port_get_buffer(midi_in_.load(std::memory_order_relaxed), n));
    void* out_buffer = jack_port_get_buffer(midi_out_.load(std::memory_order_relaxed), n);
    jack_midi_clear_buffer(out_buffer);
    PortEventOut out(out_buffer, out_joins_.load(std::memory_order_relaxed));
    TransportState transport;
    if (options_.transport) read_transport(client_.load(std::memory_order_relaxed), transport);
    PassIo io;
    io.in = &in;
    io.out = &out;
    io.transport = options_.transport ? &transport : nullptr;
    io.closing = closing_.load();
    host_.pass(frames, io, *this);
}

// This cycle's buffers of the master pair and of every playing stream's pair.
void JackOutput::begin(int frames) {
    for (int side = 0; side < 2; ++side)
        master_out_[side] = port_buffer(master_[side].load(std::memory_order_relaxed), frames);
    for (int c = 0; c < host_.channels(); ++c) {
        const bool live = host_.live(c) != nullptr;
        for (int side = 0; side < 2; ++side)
            outs_[c][side] =
                live ? port_buffer(ports_[c][side].load(std::memory_order_relaxed), frames)
                     : nullptr;
    }
}

void JackOutput::part(int channel, int at, const int16_t* samples, int frames) {
    // The offset counts frames from the start of the cycle, so a part at 256 lands at left[256]
    // onwards.
    to_float(samples, frames, outs_[channel][0] + at, outs_[channel][1] + at);
}

void JackOutput::mixed(int at, const int16_t* samples, int frames) {
    // The tap gets the 16-bit mix, before conversion to float.
    tap_mix(samples, frames, rate_);
    to_float(samples, frames, master_out_[0] + at, master_out_[1] + at);
}

void JackOutput::silence(int from, int to) {
    // What is heard is silence: a recording keeps time through it.
    static const int16_t zeros[kBlockFrames * 2] = {};
    for (int at = from; at < to; at += kBlockFrames)
        tap_mix(zeros, std::min(kBlockFrames, to - at), rate_);
    const auto n = static_cast<size_t>(to - from);
    for (float* m : master_out_) std::fill_n(m + from, n, 0.0f);
    for (int c = 0; c < host_.channels(); ++c) {
        for (float* o : outs_[c]) {
            if (o != nullptr) std::fill_n(o + from, n, 0.0f);
        }
    }
}

}  // namespace fsound
