#include "sound/jack_output.h"

#include <jack/midiport.h>
#include <jack/transport.h>
#include <time.h>

#include <algorithm>
#include <cstring>

#include "sound/fsound.h"
#include "sound/mix.h"
#include "sound/pacer.h"

namespace fsound {

namespace {

constexpr const char* kNoServer =
    "No JACK server is running: start one (jackd -d alsa, or qjackctl), or run the program "
    "under PipeWire's JACK (pw-jack).";
constexpr float kScale = 1.0f / 32768.0f;  // 16-bit sample to JACK's -1..1 float
constexpr int64_t kFinishWaitNs = 500'000'000;  // the last cycle comes within a period

// libjack prints its own connection errors; the layer reports failures in one line.
void quiet(const char*) {}

class PortMidiOut final : public MidiOut {
public:
    explicit PortMidiOut(void* buffer) : buffer_(buffer) {}
    bool send(int frame, const uint8_t* bytes, int size) override {
        return jack_midi_event_write(buffer_, static_cast<jack_nframes_t>(frame), bytes,
                                     static_cast<size_t>(size)) == 0;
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
        left[i] = in[2 * i] * kScale;
        right[i] = in[2 * i + 1] * kScale;
    }
}

void read_transport(jack_client_t* client, midi::TransportState& state) {
    jack_position_t pos{};
    state.rolling = jack_transport_query(client, &pos) == JackTransportRolling;
    state.has_bbt = (pos.valid & JackPositionBBT) != 0;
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

int JackOutput::start(const JackOptions& options, int channels, MidiSink* sink, std::string& detail) {
    stop();
    if (channels > kMaxChannels) return FMOD_ERR_INVALID_PARAM;
    jack_set_error_function(quiet);
    jack_set_info_function(quiet);
    jack_status_t status{};
    client_ = jack_client_open(options.client_name.c_str(), JackNoStartServer, &status);
    if (client_ == nullptr) {
        detail = (status & JackServerFailed) != 0 ? kNoServer
                                                  : "The JACK server refused the client \"" + options.client_name + "\".";
        return FMOD_ERR_INIT;
    }
    rate_ = static_cast<int>(jack_get_sample_rate(client_));
    master_[0] = jack_port_register(client_, "master_L", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    master_[1] = jack_port_register(client_, "master_R", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    midi_in_ = jack_port_register(client_, "midi_in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    midi_out_ = jack_port_register(client_, "midi_out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    channels_ = channels;
    transport_ = options.transport;
    sink_.store(sink);
    closing_.store(false);
    finished_.store(false);
    lost_.store(false);
    jack_set_process_callback(client_, on_process, this);
    jack_on_shutdown(client_, on_shutdown, this);
    if (master_[0] == nullptr || master_[1] == nullptr || midi_in_ == nullptr || midi_out_ == nullptr ||
        jack_activate(client_) != 0) {
        detail = "The JACK client \"" + options.client_name + "\" could not register its ports.";
        stop();
        return FMOD_ERR_INIT;
    }
    if (options.connect) connect_master();
    return FMOD_ERR_NONE;
}

void JackOutput::connect_master() {
    const char** playback =
        jack_get_ports(client_, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput);
    if (playback == nullptr) return;  // nothing to connect to: the ports stay free
    for (int side = 0; side < 2 && playback[0] != nullptr; ++side) {
        const char* target = (side == 1 && playback[1] != nullptr) ? playback[1] : playback[0];
        jack_connect(client_, jack_port_name(master_[side]), target);
    }
    jack_free(playback);
}

void JackOutput::stop() {
    if (client_ == nullptr) return;
    if (!lost()) {
        // Let one more cycle run the sink's finish (Stop to the followers).
        closing_.store(true);
        const int64_t deadline = monotonic_ns() + kFinishWaitNs;
        while (!finished_.load() && !lost() && monotonic_ns() < deadline) pause_briefly();
        jack_deactivate(client_);
    }
    jack_client_close(client_);
    client_ = nullptr;
    for (Slot& s : slots_) {
        s.stream.store(nullptr);
        s.port[0] = s.port[1] = nullptr;
    }
    sink_.store(nullptr);
    channels_ = 0;
}

bool JackOutput::add(int channel, FSOUND_STREAM* stream) {
    Slot& slot = slots_[channel];
    if (slot.stream.load() != nullptr || lost()) return false;
    char name[sizeof stream->name + 8];
    for (int side = 0; side < 2; ++side) {
        if (stream->name[0] != '\0') {
            std::snprintf(name, sizeof name, "%s_%c", stream->name, side == 0 ? 'L' : 'R');
        } else {
            std::snprintf(name, sizeof name, "stream-%d_%c", channel, side == 0 ? 'L' : 'R');
        }
        slot.port[side] = jack_port_register(client_, name, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    }
    if (slot.port[0] == nullptr || slot.port[1] == nullptr) {
        for (jack_port_t*& p : slot.port) {
            if (p != nullptr) jack_port_unregister(client_, p);
            p = nullptr;
        }
        return false;
    }
    slot.stream.store(stream);  // publishes the ports with it
    return true;
}

void JackOutput::remove(int channel) {
    Slot& slot = slots_[channel];
    slot.stream.store(nullptr);
    wait_for_pass();
    if (!lost()) {
        for (jack_port_t* p : slot.port) {
            if (p != nullptr) jack_port_unregister(client_, p);
        }
    }
    slot.port[0] = slot.port[1] = nullptr;
}

// A cycle that began before the slot was emptied may still hold the stream; a server
// that is gone runs no cycle at all.
void JackOutput::wait_for_pass() {
    const uint64_t seen = pass_.load();
    if (seen % 2 == 0) return;
    while (pass_.load() == seen && !lost()) pause_briefly();
}

int JackOutput::playing() const {
    int n = 0;
    for (int c = 0; c < channels_; ++c) n += slots_[c].stream.load(std::memory_order_relaxed) != nullptr;
    return n;
}

int JackOutput::on_process(jack_nframes_t frames, void* self) {
    static_cast<JackOutput*>(self)->process(static_cast<int>(frames));
    return 0;
}

void JackOutput::on_shutdown(void* self) {
    // The screens say so (output_status); this may run on the process thread.
    static_cast<JackOutput*>(self)->lost_.store(true);
}

// One cycle: the sink's clock, then the streams rendered up to each MIDI message's
// frame, the message applied, and so on to the end of the period.
void JackOutput::process(int frames) {
    pass_.fetch_add(1);  // odd: slots are being read
    begin_ports(frames);
    void* in = jack_port_get_buffer(midi_in_, static_cast<jack_nframes_t>(frames));
    void* out_buffer = jack_port_get_buffer(midi_out_, static_cast<jack_nframes_t>(frames));
    jack_midi_clear_buffer(out_buffer);
    PortMidiOut out(out_buffer);
    MidiSink* sink = sink_.load();
    if (sink != nullptr && closing_.load()) {
        if (!finished_.load()) sink->finish(out);
        finished_.store(true);
    } else if (sink != nullptr) {
        midi::TransportState transport;
        if (transport_) read_transport(client_, transport);
        sink->begin_cycle(frames, transport_ ? &transport : nullptr, out);
    }
    int at = 0;
    const uint32_t count = jack_midi_get_event_count(in);
    for (uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event{};
        if (jack_midi_event_get(&event, in, i) != 0) continue;
        const int frame = std::min(static_cast<int>(event.time), frames);
        render(at, frame);
        at = frame;
        if (sink != nullptr) sink->message(frame, event.buffer, static_cast<int>(event.size));
    }
    render(at, frames);
    pass_.fetch_add(1);
}

// This cycle's buffers of the master pair and of every playing stream's pair.
void JackOutput::begin_ports(int frames) {
    for (int side = 0; side < 2; ++side) master_out_[side] = port_buffer(master_[side], frames);
    for (int c = 0; c < channels_; ++c) {
        Slot& s = slots_[c];
        const bool live = s.stream.load() != nullptr;
        for (int side = 0; side < 2; ++side) s.out[side] = live ? port_buffer(s.port[side], frames) : nullptr;
    }
}

void JackOutput::render(int from, int to) {
    const MidiSink* sink = sink_.load(std::memory_order_relaxed);
    if (sink != nullptr && sink->holding()) {
        silence(from, to);
        return;
    }
    for (int at = from; at < to; at += kBlockFrames) render_chunk(at, std::min(kBlockFrames, to - at));
}

void JackOutput::silence(int from, int to) {
    const auto n = static_cast<size_t>(std::max(0, to - from));
    for (float* m : master_out_) std::fill_n(m + from, n, 0.0f);
    for (int c = 0; c < channels_; ++c) {
        for (float* o : slots_[c].out) {
            if (o != nullptr) std::fill_n(o + from, n, 0.0f);
        }
    }
}

// `frames` (at most kBlockFrames) from frame `at`: each stream in blocks its callback
// accepts, onto its own pair and into the 32-bit mix.
void JackOutput::render_chunk(int at, int frames) {
    std::fill_n(acc_, frames * 2, 0);
    for (int c = 0; c < channels_; ++c) {
        Slot& s = slots_[c];
        FSOUND_STREAM* stream = s.stream.load();
        if (stream == nullptr || s.out[0] == nullptr) continue;  // published after this cycle began
        for (int done = 0; done < frames;) {
            const int n = std::min(stream->block_bytes / 4, frames - done);
            std::memset(block_, 0, static_cast<size_t>(n) * 4);
            stream->callback(stream, block_, n * 4, stream->userdata);
            to_float(block_, n, s.out[0] + at + done, s.out[1] + at + done);
            accumulate(acc_ + done * 2, block_, n * 2);
            done += n;
        }
    }
    saturate(acc_, block_, frames * 2);
    to_float(block_, frames, master_out_[0] + at, master_out_[1] + at);
}

}  // namespace fsound
