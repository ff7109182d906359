/*
 * Runs the streams' passes inside JACK's process callback and writes their sound to float ports.
 * Opening starts the stream host, joins the server, registers the fixed ports and only then
 * activates the client, because cycles may begin at once. Each cycle goes from on_process to
 * process, which wraps the MIDI buffers and transport and calls the host's pass; the pass reports
 * back through begin, part, mixed and silence. The main thread and JACK's threads share atomics:
 * lost_ ends waits once the server is gone, and closing_ asks for the finishing pass.
 */
#include "sound/jack_output.h"

#include <jack/midiport.h>
#include <jack/transport.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "sound/mix_tap.h"
#include "sound/pacer.h"

namespace fsound {

namespace {

constexpr const char* kNoServer =
    "No JACK server is running: start one (jackd -d alsa, or qjackctl), or run the program "
    "under PipeWire's JACK (pw-jack).";
// The sample -32768 becomes exactly -1.0 and 32767 becomes about 0.99997, so no clipping is
// needed.
constexpr float kScale = 1.0f / 32768.0f;  // 16-bit sample to JACK's -1..1 float
// Upper bound, 500 ms, on how long close() waits for the finishing pass, so a stalled server
// cannot hang the program.
constexpr int64_t kFinishWaitNs = 500'000'000;  // the last cycle comes within a period

// libjack prints its own connection errors; the layer reports failures in one line.
void quiet(const char*) {}

// Kept outside the class because playback_latency() has no output object to ask. Relaxed order is
// enough: the number guards no other data.
std::atomic<int> g_playback_latency{0};  // frames; the open client's master pair

// Lives on the stack of one process() call, since the JACK buffer it wraps is valid for that cycle
// only.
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

// Interleaved 16-bit stereo to the two float channels.
void to_float(const int16_t* in, int frames, float* left, float* right) {
    for (int i = 0; i < frames; ++i) {
        // Frame 3, for example, takes its left sample from in[6] and its right from in[7].
        left[i] = in[2 * i] * kScale;
        right[i] = in[2 * i + 1] * kScale;
    }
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

// The id and the requested rate are ignored: libjack finds the server and the server dictates the
// rate. The detail text can be set on success too, when the server changed the client's name.
int JackOutput::open(const std::string&, int, int channels, std::string& detail) {
    close();
    if (channels > kMaxChannels) return FMOD_ERR_INVALID_PARAM;
    if (!host_.start(channels, kBlockFrames)) return FMOD_ERR_MEMORY;
    jack_set_error_function(quiet);
    jack_set_info_function(quiet);
    jack_status_t status{};
    // JackNoStartServer keeps libjack from launching a server by itself, so a missing one is
    // reported as a failure.
    client_ = jack_client_open(options_.client_name.c_str(), JackNoStartServer, &status);
    if (client_ == nullptr) {
        detail = (status & JackServerFailed) != 0 ? kNoServer
                                                  : "The JACK server refused the client \"" + options_.client_name + "\".";
        host_.stop();
        return FMOD_ERR_INIT;
    }
    if ((status & JackNameNotUnique) != 0) {
        detail = "The JACK client name \"" + options_.client_name + "\" is taken: the server named this rack \"" +
                 jack_get_client_name(client_) + "\".";
    }
    rate_ = static_cast<int>(jack_get_sample_rate(client_));
    master_[0] = jack_port_register(client_, "master_L", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    master_[1] = jack_port_register(client_, "master_R", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    midi_in_ = jack_port_register(client_, "midi_in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    midi_out_ = jack_port_register(client_, "midi_out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    closing_.store(false);
    lost_.store(false);
    // Callbacks must be installed before jack_activate.
    jack_set_process_callback(client_, on_process, this);
    jack_on_shutdown(client_, on_shutdown, this);
    jack_set_port_connect_callback(client_, on_connect, this);
    jack_set_latency_callback(client_, on_latency, this);
    // The port checks come first, so activation is never reached with a missing port; process()
    // uses all four without testing them.
    if (master_[0] == nullptr || master_[1] == nullptr || midi_in_ == nullptr || midi_out_ == nullptr ||
        jack_activate(client_) != 0) {
        detail = "The JACK client \"" + options_.client_name + "\" could not register its ports.";
        close();
        return FMOD_ERR_INIT;
    }
    // Has to follow activation, as JACK connects only the ports of active clients.
    if (options_.connect) connect_master();
    return FMOD_ERR_NONE;
}

void JackOutput::connect_master() {
    const char** playback =
        jack_get_ports(client_, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput);
    if (playback == nullptr) return;  // nothing to connect to: the ports stay free
    for (int side = 0; side < 2 && playback[0] != nullptr; ++side) {
        // With a single playback port both sides go to it; with two or more, left takes the first
        // and right the second.
        const char* target = (side == 1 && playback[1] != nullptr) ? playback[1] : playback[0];
        jack_connect(client_, jack_port_name(master_[side]), target);
    }
    jack_free(playback);
}

// Does nothing without a client, so open() and the destructor can call it freely. Deactivation
// stops the process callback before the host and the port pointers are torn down. With the server
// gone no further cycle comes, so the wait is skipped.
void JackOutput::close() {
    if (client_ == nullptr) return;
    if (!lost()) {
        // Let one more cycle run the client's finish (Stop to the followers).
        closing_.store(true);
        const int64_t deadline = monotonic_ns() + kFinishWaitNs;
        while (!host_.client_finished() && !lost() && monotonic_ns() < deadline) pause_briefly();
        jack_deactivate(client_);
    }
    jack_client_close(client_);
    client_ = nullptr;
    g_playback_latency.store(0, std::memory_order_relaxed);
    // Closing the client has already released its ports, so the pointers are just forgotten.
    for (auto& pair : ports_) pair[0] = pair[1] = nullptr;
    host_.stop();
}

OutputStatus JackOutput::status() const {
    if (client_ == nullptr) return {OutputState::Closed, 0, 0};
    return lost() ? OutputStatus{OutputState::Gone, 1, 0} : OutputStatus{OutputState::Playing, 0, 0};
}

bool JackOutput::add(int channel, FSOUND_STREAM* stream) {
    if (host_.stream(channel) != nullptr || lost()) return false;
    jack_port_t** port = ports_[channel];
    // Room for the longest case: 23 characters, the two of the suffix and the terminator make 26
    // of 32 bytes.
    char name[sizeof stream->name + 8];
    for (int side = 0; side < 2; ++side) {
        if (stream->name[0] != '\0') {
            std::snprintf(name, sizeof name, "%s_%c", stream->name, side == 0 ? 'L' : 'R');
        } else {
            std::snprintf(name, sizeof name, "stream-%d_%c", channel, side == 0 ? 'L' : 'R');
        }
        port[side] = jack_port_register(client_, name, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    }
    // host_.add comes last, so the process thread never sees a stream whose ports are not both in
    // place. On failure, whichever port was registered is given back.
    if (port[0] == nullptr || port[1] == nullptr || !host_.add(channel, stream)) {  // publishes the ports with it
        for (int side = 0; side < 2; ++side) {
            if (port[side] != nullptr) jack_port_unregister(client_, port[side]);
            port[side] = nullptr;
        }
        return false;
    }
    return true;
}

// A cycle that began before the slot was emptied may still hold the stream; a server
// that is gone runs no cycle at all.
void JackOutput::remove(int channel) {
    // Must come before the ports are unregistered, because a running cycle may still be writing to
    // their buffers.
    host_.remove(channel, &lost_);
    jack_port_t** port = ports_[channel];
    if (!lost()) {
        for (int side = 0; side < 2; ++side) {
            if (port[side] != nullptr) jack_port_unregister(client_, port[side]);
        }
    }
    port[0] = port[1] = nullptr;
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
    // Disconnections are ignored, so the count does not drop when a follower leaves.
    if (connect == 0 || output->midi_out_ == nullptr) return;
    if (jack_port_by_id(output->client_, a) == output->midi_out_ || jack_port_by_id(output->client_, b) == output->midi_out_)
        output->out_joins_.fetch_add(1, std::memory_order_relaxed);
}

// The server tells the ports' latencies again after every change of connections.
void JackOutput::on_latency(jack_latency_callback_mode_t mode, void* self) {
    auto* output = static_cast<JackOutput*>(self);
    // JACK calls this for capture latency as well. The left master port stands for the pair.
    if (mode != JackPlaybackLatency || output->master_[0] == nullptr) return;
    jack_latency_range_t range{};
    jack_port_get_latency_range(output->master_[0], JackPlaybackLatency, &range);
    // Takes the longest path: a range of 512 to 1024 frames is reported as 1024.
    g_playback_latency.store(static_cast<int>(range.max), std::memory_order_relaxed);
}

int playback_latency() { return g_playback_latency.load(std::memory_order_relaxed); }

void JackOutput::on_shutdown(void* self) {
    // The screens say so (output_status); this may run on the process thread.
    static_cast<JackOutput*>(self)->lost_.store(true);
}

// One cycle: a pass of the period with the MIDI ports as its events.
void JackOutput::process(int frames) {
    const auto n = static_cast<jack_nframes_t>(frames);
    PortEventIn in(jack_port_get_buffer(midi_in_, n));
    void* out_buffer = jack_port_get_buffer(midi_out_, n);
    // JACK does not empty an output MIDI buffer between cycles, and it must be cleared before
    // events are written.
    jack_midi_clear_buffer(out_buffer);
    PortEventOut out(out_buffer, out_joins_.load(std::memory_order_relaxed));
    TransportState transport;
    if (options_.transport) read_transport(client_, transport);
    PassIo io;
    io.in = &in;
    io.out = &out;
    io.transport = options_.transport ? &transport : nullptr;
    io.closing = closing_.load();
    host_.pass(frames, io, *this);
}

// This cycle's buffers of the master pair and of every playing stream's pair.
void JackOutput::begin(int frames) {
    // Buffer addresses may change from cycle to cycle, so they are fetched anew each time.
    for (int side = 0; side < 2; ++side) master_out_[side] = port_buffer(master_[side], frames);
    for (int c = 0; c < host_.channels(); ++c) {
        const bool live = host_.live(c) != nullptr;
        // A null entry marks an idle channel, which silence() skips. part() does not test for it
        // and relies on getting only channels that were live here.
        for (int side = 0; side < 2; ++side) outs_[c][side] = live ? port_buffer(ports_[c][side], frames) : nullptr;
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
    // The zero block holds kBlockFrames frames, so longer gaps are fed in pieces: from 100 to 700
    // gives 256, 256 and 88.
    for (int at = from; at < to; at += kBlockFrames) tap_mix(zeros, std::min(kBlockFrames, to - at), rate_);
    const auto n = static_cast<size_t>(to - from);
    // JACK does not promise cleared audio buffers, so silence has to be written out.
    for (float* m : master_out_) std::fill_n(m + from, n, 0.0f);
    for (int c = 0; c < host_.channels(); ++c) {
        for (float* o : outs_[c]) {
            if (o != nullptr) std::fill_n(o + from, n, 0.0f);
        }
    }
}

}  // namespace fsound
