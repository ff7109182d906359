// The audio thread's share of a recording: one 256-frame block copied into the ring, as
// the mixing thread does every 5.8 ms (Recorder::mixed is this push and two relaxed
// stores), and the same call when no recording runs (one atomic load).
#include <benchmark/benchmark.h>

#include <vector>

#include "record/frame_ring.h"
#include "record/recorder.h"

namespace {

constexpr int kBlockFrames = 256;

void BM_RingPushBlock(benchmark::State& state) {
    FrameRing ring(Recorder::kRingFrames);
    std::vector<int16_t> block(kBlockFrames * 2, 1000);
    for (auto _ : state) {
        if (!ring.push(block.data(), kBlockFrames)) {
            state.PauseTiming();  // the writer's part: emptied every 1024 blocks here
            ring.skip_all();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_RingPushBlock);

void BM_TapNotRecording(benchmark::State& state) {
    Recorder recorder;
    std::vector<int16_t> block(kBlockFrames * 2, 1000);
    for (auto _ : state) recorder.mixed(block.data(), kBlockFrames, 44100);
}
BENCHMARK(BM_TapNotRecording);

}  // namespace

BENCHMARK_MAIN();
