// The other end of the rack in the JACK tests: one process with two clients, one that
// sends MIDI to the rack's midi_in at exact frames and one that records the rack's
// audio ports. Both count frames from the same cycle (the server's frame time), so a
// message sent at frame F and the sound it causes share one time line.
//
//   jack_peer RACK SECONDS OUTDIR [options]
//     --record PORT          record RACK:PORT into OUTDIR/PORT.f32 (raw 32-bit floats)
//     --send FRAME:HEX       one message, e.g. 0:B0077F (CC 7 = 127 on channel 1)
//     --clock BPM:FROM:TO    24 pulses per quarter note at BPM, from frame FROM up to TO
//     --record-midi PORT     record the messages of RACK:PORT into OUTDIR/PORT.txt, one a
//                            line: "FRAME HEX" on the same time line as the audio tracks
//     --late-midi SECONDS    connect the MIDI recording only SECONDS into the recording
//     --record-transport 1   record the server's transport each cycle into
//                            OUTDIR/transport.txt: "FRAME ROLLING BEAT BPM", BEAT in quarter
//                            notes from its bar, beat and tick (what a transport-following
//                            metronome reads); and the server's xruns into
//                            OUTDIR/xruns.txt, one frame a line (a client that missed
//                            its cycle: what follows is a recovery, not the steady grid)
//
// Prints "recording" once connected, exits 0 after SECONDS of recording; 2 when the
// server or a port is missing, 3 when the recording does not complete.
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/transport.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Event {
    uint32_t frame;
    uint8_t bytes[3];
    int size;
};

struct Track {
    std::string port;
    jack_port_t* input = nullptr;
    std::vector<float> samples;  // allocated before activation: the callback only writes
};

struct MidiTrack {
    std::string port;
    jack_port_t* input = nullptr;
    std::vector<Event> events;  // reserved before activation: the callback only appends
    double late = 0;            // seconds into the recording before it is connected
};

struct TransportRead {
    int64_t frame;
    bool rolling;
    double beat;
    double bpm;
};

struct Peer {
    jack_client_t* sender = nullptr;
    jack_client_t* recorder = nullptr;
    jack_port_t* midi = nullptr;
    std::vector<Event> events;  // in frame order
    size_t next = 0;            // sender thread only
    std::vector<Track> tracks;
    MidiTrack midi_track;
    bool record_transport = false;
    std::vector<TransportRead> transport;  // reserved before activation
    static constexpr int kMaxXruns = 256;
    int64_t xruns[kMaxXruns] = {};  // written by the notification thread
    std::atomic<int> xrun_count{0};
    uint32_t total = 0;  // frames to record
    std::atomic<bool> armed{false};
    std::atomic<int64_t> origin{-1};  // server frame time of frame 0
    std::atomic<uint32_t> recorded{0};
};

[[noreturn]] void die(int status, const char* what) {
    std::fprintf(stderr, "jack_peer: %s\n", what);
    std::exit(status);
}

int send_cycle(jack_nframes_t n, void* arg) {
    auto* p = static_cast<Peer*>(arg);
    void* buffer = jack_port_get_buffer(p->midi, n);
    jack_midi_clear_buffer(buffer);
    if (!p->armed.load()) return 0;
    const auto now = static_cast<int64_t>(jack_last_frame_time(p->sender));
    int64_t origin = p->origin.load();
    if (origin < 0) {
        p->origin.store(now);
        origin = now;
    }
    const int64_t start = now - origin;
    while (p->next < p->events.size() && p->events[p->next].frame < start + n) {
        const Event& e = p->events[p->next++];
        const int64_t at = std::max<int64_t>(0, e.frame - start);
        jack_midi_event_write(buffer, static_cast<jack_nframes_t>(at), e.bytes,
                              static_cast<size_t>(e.size));
    }
    return 0;
}

int record_cycle(jack_nframes_t n, void* arg) {
    auto* p = static_cast<Peer*>(arg);
    const int64_t origin = p->origin.load();
    if (origin < 0) return 0;
    const int64_t start = static_cast<int64_t>(jack_last_frame_time(p->recorder)) - origin;
    for (Track& t : p->tracks) {
        const auto* in = static_cast<const float*>(jack_port_get_buffer(t.input, n));
        for (jack_nframes_t i = 0; i < n; ++i) {
            const int64_t at = start + i;
            if (at >= 0 && at < p->total) t.samples[static_cast<size_t>(at)] = in[i];
        }
    }
    if (p->midi_track.input != nullptr) {
        MidiTrack& m = p->midi_track;
        void* buffer = jack_port_get_buffer(m.input, n);
        const uint32_t count = jack_midi_get_event_count(buffer);
        for (uint32_t k = 0; k < count; ++k) {
            jack_midi_event_t e{};
            if (jack_midi_event_get(&e, buffer, k) != 0 || m.events.size() == m.events.capacity())
                continue;
            const int64_t at = start + e.time;
            if (at < 0 || at >= p->total) continue;
            Event r{static_cast<uint32_t>(at),
                    {0, 0, 0},
                    static_cast<int>(std::min<size_t>(e.size, 3))};
            std::copy(e.buffer, e.buffer + r.size, r.bytes);
            m.events.push_back(r);
        }
    }
    if (p->record_transport && start >= 0 && start < p->total &&
        p->transport.size() < p->transport.capacity()) {
        jack_position_t pos{};
        const bool rolling = jack_transport_query(p->recorder, &pos) == JackTransportRolling;
        double beat = 0.0;
        if ((pos.valid & JackPositionBBT) != 0 && pos.ticks_per_beat > 0) {
            beat = (pos.bar - 1) * static_cast<double>(pos.beats_per_bar) + (pos.beat - 1) +
                   pos.tick / pos.ticks_per_beat;
        }
        p->transport.push_back({start, rolling, beat, pos.beats_per_minute});
    }
    const int64_t end = std::clamp<int64_t>(start + n, 0, p->total);
    p->recorded.store(static_cast<uint32_t>(end));
    return 0;
}

// The server's notification thread: the frame, on the recording's time line, near which
// some client missed its cycle.
int on_xrun(void* arg) {
    auto* p = static_cast<Peer*>(arg);
    const int64_t origin = p->origin.load();
    const int n = p->xrun_count.load();
    if (origin < 0 || n >= Peer::kMaxXruns) return 0;
    p->xruns[n] = static_cast<int64_t>(jack_frame_time(p->recorder)) - origin;
    p->xrun_count.store(n + 1);
    return 0;
}

Event parse_send(const char* text) {
    Event e{};
    const char* colon = std::strchr(text, ':');
    if (colon == nullptr) die(2, "--send FRAME:HEX");
    e.frame = static_cast<uint32_t>(std::strtoul(text, nullptr, 10));
    const std::string hex = colon + 1;
    if (hex.empty() || hex.size() % 2 != 0 || hex.size() > 6)
        die(2, "--send: one to three bytes of hex");
    for (size_t i = 0; i < hex.size(); i += 2) {
        e.bytes[e.size++] =
            static_cast<uint8_t>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
    }
    return e;
}

// Pulses at FROM + k x rate x 60 / (24 x BPM), rounded to the nearest frame.
void add_clock(const char* text, double rate, std::vector<Event>& events) {
    double bpm = 0;
    unsigned from = 0, to = 0;
    if (std::sscanf(text, "%lf:%u:%u", &bpm, &from, &to) != 3 || bpm <= 0)
        die(2, "--clock BPM:FROM:TO");
    const double interval = rate * 60.0 / (24.0 * bpm);
    for (double f = from; f < to; f += interval) {
        events.push_back({static_cast<uint32_t>(std::lround(f)), {0xF8, 0, 0}, 1});
    }
}

jack_client_t* open_client(const char* name) {
    jack_status_t status{};
    jack_client_t* c = jack_client_open(name, JackNoStartServer, &status);
    if (c == nullptr) die(2, "no JACK server");
    return c;
}

void connect(jack_client_t* c, const std::string& from, const std::string& to) {
    if (jack_connect(c, from.c_str(), to.c_str()) != 0)
        die(2, ("cannot connect " + from + " to " + to).c_str());
}

void write_midi(const MidiTrack& m, const std::string& dir) {
    const std::string path = dir + "/" + m.port + ".txt";
    FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) die(3, ("cannot write " + path).c_str());
    for (const Event& e : m.events) {
        std::fprintf(f, "%u ", e.frame);
        for (int i = 0; i < e.size; ++i) std::fprintf(f, "%02X", e.bytes[i]);
        std::fprintf(f, "\n");
    }
    std::fclose(f);
}

void write_transport(const Peer& p, const std::string& dir) {
    const std::string path = dir + "/transport.txt";
    FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) die(3, ("cannot write " + path).c_str());
    for (const TransportRead& t : p.transport)
        std::fprintf(f, "%lld %d %.9f %.6f\n", static_cast<long long>(t.frame), t.rolling ? 1 : 0,
                     t.beat, t.bpm);
    std::fclose(f);
    const std::string xrun_path = dir + "/xruns.txt";
    FILE* x = std::fopen(xrun_path.c_str(), "w");
    if (x == nullptr) die(3, ("cannot write " + xrun_path).c_str());
    for (int i = 0; i < p.xrun_count.load(); ++i)
        std::fprintf(x, "%lld\n", static_cast<long long>(p.xruns[i]));
    std::fclose(x);
}

void write_tracks(const Peer& p, const std::string& dir) {
    for (const Track& t : p.tracks) {
        const std::string path = dir + "/" + t.port + ".f32";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr ||
            std::fwrite(t.samples.data(), sizeof(float), t.samples.size(), f) != t.samples.size()) {
            die(3, ("cannot write " + path).c_str());
        }
        std::fclose(f);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4)
        die(2,
            "usage: jack_peer RACK SECONDS OUTDIR [--record PORT] [--send FRAME:HEX] [--clock "
            "BPM:FROM:TO]");
    const std::string rack = argv[1];
    const double seconds = std::atof(argv[2]);
    static Peer p;
    p.sender = open_client("peer-send");
    p.recorder = open_client("peer-rec");
    const double rate = jack_get_sample_rate(p.sender);
    p.total = static_cast<uint32_t>(seconds * rate);
    for (int i = 4; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--record") {
            p.tracks.push_back({argv[i + 1], nullptr, std::vector<float>(p.total, 0.0f)});
        } else if (option == "--send") {
            p.events.push_back(parse_send(argv[i + 1]));
        } else if (option == "--record-midi") {
            p.midi_track.port = argv[i + 1];
            p.midi_track.events.reserve(1 << 20);
        } else if (option == "--record-transport") {
            p.record_transport = true;
            p.transport.reserve(p.total / 16 + 16);
        } else if (option == "--late-midi") {
            p.midi_track.late = std::atof(argv[i + 1]);
        } else if (option == "--clock") {
            add_clock(argv[i + 1], rate, p.events);
        } else {
            die(2, ("unknown option " + option).c_str());
        }
    }
    std::stable_sort(p.events.begin(), p.events.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    p.midi = jack_port_register(p.sender, "midi", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    for (Track& t : p.tracks) {
        t.input = jack_port_register(p.recorder, t.port.c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                     JackPortIsInput, 0);
    }
    if (!p.midi_track.port.empty()) {
        p.midi_track.input =
            jack_port_register(p.recorder, "midi_in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    }
    jack_set_process_callback(p.sender, send_cycle, &p);
    jack_set_process_callback(p.recorder, record_cycle, &p);
    jack_set_xrun_callback(p.recorder, on_xrun, &p);
    if (jack_activate(p.sender) != 0 || jack_activate(p.recorder) != 0) die(2, "cannot activate");
    connect(p.sender, "peer-send:midi", rack + ":midi_in");
    for (const Track& t : p.tracks) connect(p.recorder, rack + ":" + t.port, "peer-rec:" + t.port);
    p.armed.store(true);
    std::printf("recording\n");
    std::fflush(stdout);

    const std::string midi_from = rack + ":" + p.midi_track.port;
    const auto connect_midi = [&] { connect(p.recorder, midi_from, "peer-rec:midi_in"); };
    bool midi_connected = p.midi_track.input == nullptr;
    if (!midi_connected && p.midi_track.late <= 0) {
        connect_midi();
        midi_connected = true;
    }
    const timespec pause{0, 10'000'000};
    for (double waited = 0; p.recorded.load() < p.total; waited += 0.01) {
        if (waited > seconds + 10) die(3, "the recording did not complete");
        if (!midi_connected && p.recorded.load() >= p.midi_track.late * rate) {
            connect_midi();
            midi_connected = true;
        }
        nanosleep(&pause, nullptr);
    }
    jack_deactivate(p.sender);
    jack_deactivate(p.recorder);
    write_tracks(p, argv[3]);
    if (p.midi_track.input != nullptr) write_midi(p.midi_track, argv[3]);
    if (p.record_transport) write_transport(p, argv[3]);
    jack_client_close(p.sender);
    jack_client_close(p.recorder);
    return 0;
}
