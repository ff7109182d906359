// Sound layer measurements through a running sound server (see latency.sh).
//   latency_probe latency OUTPUT ROUNDS
//       An OSC at 440 Hz, Power off; the main thread turns Power on and a recorder on the
//       null sink's monitor finds the first sound. Prints the delay per round from the
//       change to the recorder's read of the sound (an upper bound: it includes the
//       recorder's 1.5 ms fragment), and the median and worst. The first rounds, while
//       the idle sink wakes and the recorder drains its backlog, are not counted.
//   latency_probe underruns OUTPUT SECONDS
//       The five instruments, Power on, for SECONDS; prints the device underruns.
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "rack/setup.h"
#include "rack/streams.h"
#include "sound/fsound.h"
#include "sound/pacer.h"
#include "tests/audio/term_rack.h"

namespace {

constexpr int kRate = 44100;
constexpr int kChunkFrames = 64;  // recorder read size, 1.45 ms
constexpr int kThreshold = 200;   // a sample above this is sound (the OSC's first is ~3000)
constexpr int kWarmUpRounds = 3;  // not counted

void open_library(int output) {
    if (!FSOUND_SetOutput(output) || FSOUND_GetNumDrivers() < 1 || !FSOUND_SetDriver(0) ||
        !FSOUND_Init(kRate, 32, 0)) {
        printf("init failed: %s\n", FMOD_ErrorString(FSOUND_GetError()));
        exit(2);
    }
}

// Reads the monitor continuously; `heard_ns` gets the time the chunk holding the first
// loud sample after `armed` reached the recorder.
struct Recorder {
    pa_simple* pa = nullptr;
    std::atomic<bool> quit{false};
    std::atomic<bool> armed{false};
    std::atomic<int64_t> heard_ns{0};
    std::thread thread;

    bool open() {
        const pa_sample_spec format{PA_SAMPLE_S16LE, kRate, 2};
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.fragsize = kChunkFrames * 4;
        for (int attempt = 0; attempt < 5 && pa == nullptr; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(300));
            pa = pa_simple_new(nullptr, "latency_probe", PA_STREAM_RECORD, "nullsink.monitor",
                               "monitor", &format, nullptr, &attr, nullptr);
        }
        if (pa == nullptr) return false;
        thread = std::thread([this] { run(); });
        return true;
    }
    void run() {
        int16_t buf[kChunkFrames * 2];
        while (!quit) {
            if (pa_simple_read(pa, buf, sizeof buf, nullptr) < 0) return;
            const int64_t now = fsound::monotonic_ns();
            if (!armed) continue;
            for (int i = 0; i < kChunkFrames; ++i) {
                if (std::abs(buf[2 * i]) > kThreshold) {
                    heard_ns = now;
                    armed = false;
                    break;
                }
            }
        }
    }
    void close() {
        quit = true;
        thread.join();
        pa_simple_free(pa);
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int measure_latency(int output, int rounds) {
    Recorder rec;
    if (!rec.open()) {
        printf("no recorder on nullsink.monitor\n");
        return 2;
    }
    term::BPM = 133;
    open_library(output);
    term::OSC osc;
    for (auto& n : osc.Notes) n = 440.0f;
    std::vector<term::INSTRUMENT*> list{&osc};
    term::create_streams(list);
    term::play_stream(0, &osc);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the sink wakes up
    std::vector<double> delays;
    for (int r = 0; r < kWarmUpRounds + rounds; ++r) {
        osc.Power = 0;
        std::this_thread::sleep_for(
            std::chrono::milliseconds(150 + 7 * r % 40));  // silence, odd offsets
        rec.heard_ns = 0;
        rec.armed = true;
        const int64_t change = fsound::monotonic_ns();
        osc.Power = 1;
        for (int i = 0; i < 1000 && rec.heard_ns == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (rec.heard_ns == 0 || r < kWarmUpRounds) continue;
        delays.push_back(static_cast<double>(rec.heard_ns - change) / 1e6);
        printf("round %2d: %6.2f ms\n", r - kWarmUpRounds, delays.back());
    }
    const long underruns = fsound::underruns();
    term::close_streams(list);
    rec.close();
    if (delays.empty()) return 3;
    printf("Power on to the recorder: median %.2f ms, worst %.2f ms (%zu rounds, %ld underruns)\n",
           median(delays), *std::max_element(delays.begin(), delays.end()), delays.size(),
           underruns);
    return 0;
}

int count_underruns(int output, double seconds) {
    term::BPM = 133;
    open_library(output);
    TermRack rack;
    rack.start();
    for (term::INSTRUMENT* i : rack.list) i->set_Power_Toggle();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const long underruns = fsound::underruns();
    const int playing = FSOUND_GetChannelsPlaying();
    term::close_streams(rack.list);
    printf("output %d: %d streams for %.0f s, %ld underruns\n", output, playing, seconds,
           underruns);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: latency_probe latency|underruns OUTPUT ROUNDS|SECONDS\n");
        return 2;
    }
    const int output = atoi(argv[2]);
    return std::strcmp(argv[1], "latency") == 0 ? measure_latency(output, atoi(argv[3]))
                                                : count_underruns(output, atof(argv[3]));
}
