// Nanoseconds per frame of one song, rendered by the engine the way each output renders
// it; bench/engine/compare.sh builds this same file against an earlier release of the
// engine and runs the two side by side. Only the instruments' public fields and callback
// are used, so the file builds against any release that has them.
//
//   Rack          the five instruments, every one powered and sounding (the drums hit on
//                 every step), defaults otherwise; 256-frame blocks as the sound layer's
//   Rack64        the same in 64-frame callbacks
//   TB808         one drum hitting on every step, defaults
//   TB303Steps16, TB303Steps255   a bass line of 16 steps, and of 255 distinct notes
//   TB808At60     the drum at 60 BPM (a step longer than 8192 frames)
//   TB303At60, OSCAt60   the bass line and the oscillator at 60 BPM, against TB303Steps16
//                 and OSC at 133
//   IdleRack      the five instruments as synthterm builds them (power off)
//   FilterNotes   OSC with the filter on, its default notes
//   FilterRests   the same with rests (0 Hz) on seven of the eight steps
//   FilterSilence the same after every step became a rest: the spring rings on subnormal
//   JackPass64    the rack through the stream host in 64-frame passes, each stream's part
//                 and the mix converted to float as JACK's process callback does
//
// The counter ns_per_frame is per frame of the song (a rack frame renders five voices).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/instrument.h"
#include "engine/voices/notices.h"
#include "sound/fsound_stream.h"
#include "sound/stream_host.h"
#if __has_include("sound/float_ports.h")
#include "sound/float_ports.h"
#define SYNTH_BENCH_FLOAT_PORTS 1
#endif

namespace SYNTH_NS {
namespace {

using Rack = std::vector<std::unique_ptr<INSTRUMENT>>;

void drop_notice(const Notice&, void*) {}

std::unique_ptr<INSTRUMENT> make(int kind, bool power) {
    std::unique_ptr<INSTRUMENT> i;
    if (kind == 0) i = std::make_unique<OSC>();
    if (kind == 1) i = std::make_unique<TB303>();
    if (kind == 2) {
        auto d = std::make_unique<TB808>();
        for (int s = 0; s < 8; ++s) d->cell(s) = 1;
        i = std::move(d);
    }
    i->Power = power ? 1 : 0;
    return i;
}

Rack rack(bool power) {
    Rack r;
    for (int kind : {1, 1, 2, 2, 0}) r.push_back(make(kind, power));
    return r;
}

void report(benchmark::State& state, int64_t frames) {
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(frames) * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// `frames` frames per iteration of every instrument of `r`, in callbacks of `block` frames.
void render(benchmark::State& state, Rack& r, int block) {
    set_notice_hook(drop_notice, nullptr);
    constexpr int kFrames = 4096;
    std::vector<unsigned char> buf(static_cast<size_t>(block) * 4);
    int64_t frames = 0;
    for (auto _ : state) {
        for (int done = 0; done < kFrames; done += block)
            for (auto& i : r) i->callback(nullptr, buf.data(), block * 4, nullptr);
        benchmark::DoNotOptimize(buf.data());
        frames += kFrames;
    }
    report(state, frames);
    set_notice_hook(nullptr, nullptr);
}

void BM_Rack(benchmark::State& state) {
    Rack r = rack(true);
    render(state, r, 256);
}
BENCHMARK(BM_Rack);

// The same in the 64-frame callbacks of a plug-in host or a JACK period.
void BM_Rack64(benchmark::State& state) {
    Rack r = rack(true);
    render(state, r, 64);
}
BENCHMARK(BM_Rack64);

void BM_TB808(benchmark::State& state) {
    Rack r;
    r.push_back(make(2, true));
    render(state, r, 256);
}
BENCHMARK(BM_TB808);

// Cliffs: a TB303 pattern of 255 distinct notes against its 16 default steps, and the drum
// at 60 BPM, where a step outlasts 8192 frames.
void BM_TB303Steps16(benchmark::State& state) {
    Rack r;
    r.push_back(make(1, true));
    render(state, r, 256);
}
BENCHMARK(BM_TB303Steps16);

void BM_TB303Steps255(benchmark::State& state) {
    Rack r;
    auto t = std::make_unique<TB303>();
    t->Power = 1;
    t->Pattern_Size = 255;
    for (int s = 0; s < 255; ++s) t->cell(s) = 20.0f + 3.0f * static_cast<float>(s);
    r.push_back(std::move(t));
    render(state, r, 256);
}
BENCHMARK(BM_TB303Steps255);

void BM_TB808At60(benchmark::State& state) {
    BPM = 60;  // the step's length and the drum's pitch
    Rack r;
    r.push_back(make(2, true));
    render(state, r, 256);
    BPM = 133;
}
BENCHMARK(BM_TB808At60);

// `kind` (as make) alone at `bpm`.
void alone_at(benchmark::State& state, int kind, int bpm) {
    BPM = bpm;
    Rack r;
    r.push_back(make(kind, true));
    render(state, r, 256);
    BPM = 133;
}

void BM_TB303At60(benchmark::State& state) { alone_at(state, 1, 60); }
BENCHMARK(BM_TB303At60);

void BM_OSC(benchmark::State& state) { alone_at(state, 0, 133); }
BENCHMARK(BM_OSC);

void BM_OSCAt60(benchmark::State& state) { alone_at(state, 0, 60); }
BENCHMARK(BM_OSCAt60);

void BM_IdleRack(benchmark::State& state) {
    Rack r = rack(false);
    render(state, r, 256);
}
BENCHMARK(BM_IdleRack);

Rack filtered_osc(bool rests) {
    Rack r;
    auto o = std::make_unique<OSC>();
    o->Power = 1;
    o->Filter = 1;
    if (rests)
        for (int s = 1; s < 8; ++s) o->Notes[s] = 0.0f;
    r.push_back(std::move(o));
    return r;
}

void BM_FilterNotes(benchmark::State& state) {
    Rack r = filtered_osc(false);
    render(state, r, 256);
}
BENCHMARK(BM_FilterNotes);

void BM_FilterRests(benchmark::State& state) {
    Rack r = filtered_osc(true);
    render(state, r, 256);
}
BENCHMARK(BM_FilterRests);

// A long silence after a note: the spring rings on in subnormal numbers.
void BM_FilterSilence(benchmark::State& state) {
    Rack r = filtered_osc(false);
    std::vector<unsigned char> buf(1024);
    for (int b = 0; b < 20; ++b) r[0]->callback(nullptr, buf.data(), 1024, nullptr);
    for (int s = 0; s < 8; ++s) dynamic_cast<OSC&>(*r[0]).Notes[s] = 0.0f;
    for (int b = 0; b < 400; ++b) r[0]->callback(nullptr, buf.data(), 1024, nullptr);
    render(state, r, 256);
}
BENCHMARK(BM_FilterSilence);

// --- JACK's process callback without the server: the stream host's pass into float ports ---

signed char instrument_callback(FSOUND_STREAM*, void* buff, int len, void* userdata) {
    return static_cast<INSTRUMENT*>(userdata)->callback(nullptr, buff, len, nullptr);
}

class FloatPorts final : public fsound::PassTarget {
  public:
    explicit FloatPorts(int frames) : frames_(frames), ports_(static_cast<size_t>(12 * frames)) {}
    void part(int channel, int at, const int16_t* samples, int frames) override {
        convert(samples, frames, 2 * channel, at);
    }
    void mixed(int at, const int16_t* samples, int frames) override {
        convert(samples, frames, 10, at);
    }
    void silence(int, int) override {}  // only with a pass client, which this host has not
    const float* data() const { return ports_.data(); }

  private:
    void convert(const int16_t* in, int frames, int port, int at) {
        float* left = &ports_[static_cast<size_t>(port * frames_ + at)];
        float* right = left + frames_;
#ifdef SYNTH_BENCH_FLOAT_PORTS
        fsound::to_float(in, frames, left, right);  // the sound layer's own conversion
#else
        for (int i = 0; i < frames; ++i) {
            left[i] = in[2 * i] * (1.0f / 32768.0f);
            right[i] = in[2 * i + 1] * (1.0f / 32768.0f);
        }
#endif
    }
    int frames_;
    std::vector<float> ports_;
};

void BM_JackPass64(benchmark::State& state) {
    set_notice_hook(drop_notice, nullptr);
    constexpr int kPeriod = 64;
    Rack r = rack(true);
    fsound::StreamHost host;
    if (!host.start(5, 256)) state.SkipWithError("no memory");
    std::vector<FSOUND_STREAM> streams(r.size());
    for (size_t c = 0; c < r.size(); ++c) {
        streams[c] = FSOUND_STREAM{instrument_callback, r[c].get(), 1024, static_cast<int>(c), {}};
        host.add(static_cast<int>(c), &streams[c]);
    }
    FloatPorts ports(kPeriod);
    fsound::PassIo io;
    int64_t frames = 0;
    for (auto _ : state) {
        for (int p = 0; p < 4096 / kPeriod; ++p) host.pass(kPeriod, io, ports);
        benchmark::DoNotOptimize(ports.data());
        frames += 4096;
    }
    report(state, frames);
    for (size_t c = 0; c < r.size(); ++c) host.remove(static_cast<int>(c));
    host.stop();
    set_notice_hook(nullptr, nullptr);
}
BENCHMARK(BM_JackPass64);

}  // namespace
}  // namespace SYNTH_NS

BENCHMARK_MAIN();
