// A Link peer with a metronome, for the Link tests (run only inside a private network
// namespace): a JACK client that joins the Link session, clicks on every beat of the
// session's timeline, and records at exact frames, on one time line, a port of the rack,
// its own click and the session's tempo.
//
//   link_peer SECONDS OUTDIR [options]
//     --record PORT        record PORT (e.g. rack:TB808-3_L) into OUTDIR/in.f32
//     --also PORT          and another (e.g. LinkHut:out_1) into OUTDIR/also.f32
//     --peers N            wait until N other peers are in the session before recording
//     --tempo FRAME:BPM    set the session's tempo at that recorded frame
//     --stop FRAME         stop the session's transport at that frame (start/stop sync)
//     --start FRAME        start it at that frame
//
// Writes OUTDIR/in.f32, OUTDIR/also.f32, OUTDIR/click.f32 (1 on the first 32 frames of each beat)
// OUTDIR/tempo.f32 (the session's tempo at each frame) and OUTDIR/beat.f32 (the session's
// beat at each frame, from its bar 1, quantum 4), raw 32-bit floats. Prints "recording"
// once armed; exits 0 once SECONDS are recorded, 2 on a JACK or argument failure, 3 when no peer
// came or the recording did not complete.
//
// Its timing follows Link's own example host: the cycle's host time from a filter over
// the frame count, every frame's beat from the session state of the cycle. The click is
// not compensated for output latency: the tests record it, and the rack, unconnected.
#include <jack/jack.h>
#include <time.h>

#include <ableton/Link.hpp>
#include <ableton/link/HostTimeFilter.hpp>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kClickFrames = 32;

struct Change {
    uint32_t frame;
    enum { Tempo, Stop, Start } kind;
    double bpm;
};

struct Peer {
    explicit Peer(double bpm) : link(bpm) {}
    ableton::Link link;
    ableton::link::HostTimeFilter<ableton::link::platform::Clock> host_time;
    double frames = 0.0;  // the filter's sample time
    jack_client_t* client = nullptr;
    jack_port_t* input = nullptr;
    jack_port_t* also = nullptr;
    jack_port_t* click = nullptr;
    double rate = 44100.0;
    std::vector<Change> changes;  // in frame order
    size_t next = 0;
    std::vector<float> in, also_in, clicks, tempo, beats;  // allocated before activation
    uint32_t total = 0;
    std::atomic<bool> armed{false};
    int64_t origin = -1;  // the process thread's: server frame of recorded frame 0
    double last_beat = 0.0;
    int click_left = 0;
    std::atomic<uint32_t> recorded{0};
};

[[noreturn]] void die(int status, const char* what) {
    std::fprintf(stderr, "link_peer: %s\n", what);
    std::exit(status);
}

void apply_changes(Peer& p, int64_t start, jack_nframes_t n, std::chrono::microseconds host) {
    if (p.next >= p.changes.size() || p.changes[p.next].frame >= start + n) return;
    auto state = p.link.captureAudioSessionState();
    while (p.next < p.changes.size() && p.changes[p.next].frame < start + n) {
        const Change& c = p.changes[p.next++];
        const auto at = host + std::chrono::microseconds(std::llround(
                                   1e6 * std::max<int64_t>(0, c.frame - start) / p.rate));
        if (c.kind == Change::Tempo) state.setTempo(c.bpm, at);
        if (c.kind == Change::Stop) state.setIsPlaying(false, at);
        if (c.kind == Change::Start) state.setIsPlayingAndRequestBeatAtTime(true, at, 0.0, 4.0);
    }
    p.link.commitAudioSessionState(state);
}

int cycle(jack_nframes_t n, void* arg) {
    auto* p = static_cast<Peer*>(arg);
    const auto host = p->host_time.sampleTimeToHostTime(p->frames);
    p->frames += n;
    auto* click = static_cast<float*>(jack_port_get_buffer(p->click, n));
    const auto* in = static_cast<const float*>(jack_port_get_buffer(p->input, n));
    const auto* also = static_cast<const float*>(jack_port_get_buffer(p->also, n));
    const auto now = static_cast<int64_t>(jack_last_frame_time(p->client));
    if (p->armed.load() && p->origin < 0) p->origin = now;
    const int64_t start = p->origin < 0 ? -1 : now - p->origin;
    if (start >= 0) apply_changes(*p, start, n, host);
    const auto state = p->link.captureAudioSessionState();
    for (jack_nframes_t i = 0; i < n; ++i) {
        const auto t = host + std::chrono::microseconds(std::llround(1e6 * i / p->rate));
        const double beat = state.beatAtTime(t, 4.0);
        if (std::floor(beat) != std::floor(p->last_beat) && beat > p->last_beat)
            p->click_left = kClickFrames;
        p->last_beat = beat;
        click[i] = p->click_left > 0 ? 1.0f : 0.0f;
        if (p->click_left > 0) --p->click_left;
        const int64_t at = start + i;
        if (start < 0 || at >= p->total) continue;
        p->in[at] = in[i];
        p->also_in[at] = also[i];
        p->clicks[at] = click[i];
        p->tempo[at] = static_cast<float>(state.tempo());
        p->beats[at] = static_cast<float>(beat);
    }
    if (start >= 0)
        p->recorded.store(static_cast<uint32_t>(std::clamp<int64_t>(start + n, 0, p->total)));
    return 0;
}

void write(const std::vector<float>& samples, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr ||
        std::fwrite(samples.data(), sizeof(float), samples.size(), f) != samples.size()) {
        die(3, ("cannot write " + path).c_str());
    }
    std::fclose(f);
}

void sleep_ms(long ms) {
    const timespec pause{0, ms * 1'000'000};
    nanosleep(&pause, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        die(2,
            "usage: link_peer SECONDS OUTDIR [--record PORT] [--peers N] [--tempo FRAME:BPM] ...");
    const double seconds = std::atof(argv[1]);
    static Peer p(120.0);
    std::string record, also;
    size_t peers = 1;
    jack_status_t status{};
    p.client = jack_client_open("linkpeer", JackNoStartServer, &status);
    if (p.client == nullptr) die(2, "no JACK server");
    p.rate = jack_get_sample_rate(p.client);
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const char* value = argv[i + 1];
        double bpm = 0;
        unsigned frame = 0;
        if (option == "--record") {
            record = value;
        } else if (option == "--also") {
            also = value;
        } else if (option == "--peers") {
            peers = static_cast<size_t>(std::atoi(value));
        } else if (option == "--tempo" && std::sscanf(value, "%u:%lf", &frame, &bpm) == 2) {
            p.changes.push_back({frame, Change::Tempo, bpm});
        } else if (option == "--stop" || option == "--start") {
            p.changes.push_back({static_cast<uint32_t>(std::atol(value)),
                                 option == "--stop" ? Change::Stop : Change::Start, 0});
        } else {
            die(2, ("bad option " + option).c_str());
        }
    }
    std::stable_sort(p.changes.begin(), p.changes.end(),
                     [](const Change& a, const Change& b) { return a.frame < b.frame; });
    p.total = static_cast<uint32_t>(seconds * p.rate);
    p.in.assign(p.total, 0.0f);
    p.also_in.assign(p.total, 0.0f);
    p.clicks.assign(p.total, 0.0f);
    p.tempo.assign(p.total, 0.0f);
    p.beats.assign(p.total, 0.0f);
    p.input = jack_port_register(p.client, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    p.also = jack_port_register(p.client, "also", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    p.click = jack_port_register(p.client, "click", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    p.link.enableStartStopSync(true);
    p.link.enable(true);
    jack_set_process_callback(p.client, cycle, &p);
    if (jack_activate(p.client) != 0) die(2, "cannot activate");
    if (!record.empty() && jack_connect(p.client, record.c_str(), "linkpeer:in") != 0)
        die(2, "cannot connect");
    if (!also.empty() && jack_connect(p.client, also.c_str(), "linkpeer:also") != 0)
        die(2, "cannot connect");
    for (int waited = 0; p.link.numPeers() < peers; waited += 10) {
        if (waited > 20000) die(3, "no peer joined");
        sleep_ms(10);
    }
    std::printf("peers %zu\n", p.link.numPeers());
    p.armed.store(true);
    std::printf("recording\n");
    std::fflush(stdout);
    for (double waited = 0; p.recorded.load() < p.total; waited += 0.01) {
        if (waited > seconds + 10) die(3, "the recording did not complete");
        sleep_ms(10);
    }
    jack_deactivate(p.client);
    const std::string dir = argv[2];
    write(p.in, dir + "/in.f32");
    write(p.also_in, dir + "/also.f32");
    write(p.clicks, dir + "/click.f32");
    write(p.tempo, dir + "/tempo.f32");
    write(p.beats, dir + "/beat.f32");
    jack_client_close(p.client);
    return 0;
}
