// Frames per second of the voices, reported as a real-time factor ("rt" counter:
// frames per second / 44100). One buffer per iteration, as the sound layer calls them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/instrument.h"
#include "engine/voices/notices.h"

namespace SYNTH_NS {
namespace {

constexpr int kBlockBytes = 4096;  // 1024 frames

void all_effects(INSTRUMENT& i, bool on) {
    i.Power = 1;
    i.Enveloppe = on;
    i.Distort = on;
    i.Filter = on;
#if SYNTH_DESK
    i.LFO = on;
    i.Noise = on;
#endif
}

std::unique_ptr<INSTRUMENT> make(int kind, bool effects) {
    std::unique_ptr<INSTRUMENT> i;
    if (kind == 0) i = std::make_unique<OSC>();
    if (kind == 1) i = std::make_unique<TB303>();
    if (kind == 2) {
        auto d = std::make_unique<TB808>();
        for (int s = 0; s < 8; ++s) d->cell(s) = 1;  // a drum on every step: always sounding
        i = std::move(d);
    }
    all_effects(*i, effects);
    return i;
}

void report(benchmark::State& state, long frames) {
    state.counters["rt"] =
        benchmark::Counter(static_cast<double>(frames) / 44100.0, benchmark::Counter::kIsRate);
}

void drop_notice(const Notice&, void*) {}

void BM_Voice(benchmark::State& state) {
    set_notice_hook(drop_notice, nullptr);  // notices cost what they cost in the window program
    auto inst = make(static_cast<int>(state.range(0)), state.range(1) != 0);
    std::vector<unsigned char> buf(kBlockBytes);
    long frames = 0;
    for (auto _ : state) {
        inst->callback(nullptr, buf.data(), kBlockBytes, nullptr);
        benchmark::DoNotOptimize(buf.data());
        frames += kBlockBytes / 4;
    }
    report(state, frames);
    set_notice_hook(nullptr, nullptr);
}
BENCHMARK(BM_Voice)
    ->ArgNames({"kind(OSC,TB303,TB808)", "effects"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}});

// A drum on every step with its velocities and noise voice: plain (as BM_Voice's TB808
// without effects), velocities accent / soft / off in turn, the noise mixed in, both.
void BM_DrumVoicing(benchmark::State& state) {
    set_notice_hook(drop_notice, nullptr);
    auto inst = make(2, false);
    auto& drum = dynamic_cast<TB808&>(*inst);
    const bool velocities = state.range(0) != 0, noise = state.range(1) != 0;
    for (int s = 0; s < 8 && velocities; ++s) drum.velocity(s) = s % 4;
    if (noise) drum.DRUM_NOISE = 0.5f;
    std::vector<unsigned char> buf(kBlockBytes);
    long frames = 0;
    for (auto _ : state) {
        inst->callback(nullptr, buf.data(), kBlockBytes, nullptr);
        benchmark::DoNotOptimize(buf.data());
        frames += kBlockBytes / 4;
    }
    report(state, frames);
    set_notice_hook(nullptr, nullptr);
}
BENCHMARK(BM_DrumVoicing)->ArgNames({"velocities", "noise"})->ArgsProduct({{0, 1}, {0, 1}});

// A bass line with every effect on, centred or panned, straight or swung: what pan (a
// pass over each block off the centre) and swing (step lengths that alternate, so the
// steps' sweeps are worked out anew) cost.
void BM_PanSwing(benchmark::State& state) {
    set_notice_hook(drop_notice, nullptr);
    auto inst = make(1, true);
    inst->Pan = static_cast<int32_t>(state.range(0));
    inst->Swing = static_cast<int32_t>(state.range(1));
    std::vector<unsigned char> buf(kBlockBytes);
    long frames = 0;
    for (auto _ : state) {
        inst->callback(nullptr, buf.data(), kBlockBytes, nullptr);
        benchmark::DoNotOptimize(buf.data());
        frames += kBlockBytes / 4;
    }
    report(state, frames);
    set_notice_hook(nullptr, nullptr);
}
BENCHMARK(BM_PanSwing)->ArgNames({"pan", "swing"})->ArgsProduct({{0, 25}, {50, 66}});

// The rack: two TB303, two TB808 and one OSC, every effect on, one buffer each per iteration.
void BM_Rack(benchmark::State& state) {
    set_notice_hook(drop_notice, nullptr);
    std::vector<std::unique_ptr<INSTRUMENT>> rack;
    for (int kind : {1, 1, 2, 2, 0}) rack.push_back(make(kind, true));
    std::vector<unsigned char> buf(kBlockBytes);
    long frames = 0;
    for (auto _ : state) {
        for (auto& i : rack) i->callback(nullptr, buf.data(), kBlockBytes, nullptr);
        benchmark::DoNotOptimize(buf.data());
        frames += kBlockBytes / 4;
    }
    report(state, frames);
    set_notice_hook(nullptr, nullptr);
}
BENCHMARK(BM_Rack);

}  // namespace
}  // namespace SYNTH_NS

BENCHMARK_MAIN();
