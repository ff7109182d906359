// Watches a JACK server for the benchmark: its DSP load (the share of each period the
// graph takes) sampled every 50 ms, and the xruns it reports, over SECONDS.
//   jack_load SECONDS [RACK]
// With RACK, first powers every instrument of that rack on through its midi_in (CC 80 on
// channels 1 to 5, every drum step a hit), so the whole rack renders.
// Prints "load mean=M max=X xruns=N" (loads in per cent of a period).
#include <jack/jack.h>
#include <jack/midiport.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::atomic<int> g_xruns{0};
std::atomic<bool> g_connected{false};  // set once midi reaches the rack
std::atomic<bool> g_sent{false};
jack_port_t* g_midi = nullptr;

int on_xrun(void*) {
    g_xruns.fetch_add(1);
    return 0;
}

// Power (CC 80) on channels 1..5, and hits (CC 102..109) on the drums' channels 3 and 4.
int on_process(jack_nframes_t n, void*) {
    void* out = jack_port_get_buffer(g_midi, n);
    jack_midi_clear_buffer(out);
    if (!g_connected.load() || g_sent.exchange(true)) return 0;
    for (uint8_t channel = 0; channel < 5; ++channel) {
        const uint8_t power[3] = {static_cast<uint8_t>(0xB0 | channel), 80, 127};
        jack_midi_event_write(out, 0, power, 3);
        if (channel != 2 && channel != 3) continue;
        for (uint8_t cc = 102; cc < 110; ++cc) {
            const uint8_t hit[3] = {static_cast<uint8_t>(0xB0 | channel), cc, 127};
            jack_midi_event_write(out, 0, hit, 3);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: jack_load SECONDS [RACK]\n");
        return 2;
    }
    const double seconds = std::atof(argv[1]);
    jack_status_t status{};
    jack_client_t* client = jack_client_open("load-watch", JackNoStartServer, &status);
    if (client == nullptr) {
        std::fprintf(stderr, "jack_load: no JACK server\n");
        return 2;
    }
    g_midi = jack_port_register(client, "midi", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    jack_set_xrun_callback(client, on_xrun, nullptr);
    jack_set_process_callback(client, on_process, nullptr);
    if (jack_activate(client) != 0) return 2;
    if (argc > 2 &&
        jack_connect(client, "load-watch:midi", (std::string(argv[2]) + ":midi_in").c_str()) != 0) {
        std::fprintf(stderr, "jack_load: no rack %s\n", argv[2]);
        return 2;
    }
    g_connected.store(true);
    // Let the rack take its settings and start playing before measuring.
    const timespec settle{0, 300'000'000};
    nanosleep(&settle, nullptr);
    g_xruns.store(0);

    const timespec pause{0, 50'000'000};
    double sum = 0, peak = 0;
    int samples = 0;
    for (double t = 0; t < seconds; t += 0.05, ++samples) {
        nanosleep(&pause, nullptr);
        const double load = jack_cpu_load(client);
        sum += load;
        peak = std::max(peak, load);
    }
    std::printf("load mean=%.2f max=%.2f xruns=%d\n", samples > 0 ? sum / samples : 0.0, peak,
                g_xruns.load());
    jack_client_close(client);
    return 0;
}
