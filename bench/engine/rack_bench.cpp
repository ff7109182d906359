// What the recovery rack costs: on the main loop, the once-a-second comparison of the rack
// with its saved state and, after a change, the making of the rack file's bytes; on the
// writer thread, the write through the safe writer (fsync included). For the program's
// five instruments.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "storage/rack_file.h"
#include "storage/recovery.h"

namespace SYNTH_NS {
namespace {

struct Rack {
    std::vector<std::unique_ptr<INSTRUMENT>> owned;
    std::vector<INSTRUMENT*> list;
    Rack() {
        for (int k : {1, 1, 2, 2, 0}) {
            if (k == 0) owned.push_back(std::make_unique<OSC>());
            if (k == 1) owned.push_back(std::make_unique<TB303>());
            if (k == 2) owned.push_back(std::make_unique<TB808>());
            list.push_back(owned.back().get());
        }
    }
};

void BM_KeeperCheck(benchmark::State& state) {
    Rack rack;
    RackKeeper keeper(rack.list, "/tmp/rack_bench_unused");
    for (auto _ : state) benchmark::DoNotOptimize(keeper.unsaved());
}
BENCHMARK(BM_KeeperCheck)->Unit(benchmark::kMillisecond);

void BM_RackEncode(benchmark::State& state) {
    Rack rack;
    for (auto _ : state) benchmark::DoNotOptimize(encode_rack(rack.list, 133));
}
BENCHMARK(BM_RackEncode)->Unit(benchmark::kMillisecond);

void BM_RackWrite(benchmark::State& state) {
    Rack rack;
    const std::string path = "/tmp/rack_bench_" + std::to_string(getpid()) + ".rack";
    for (auto _ : state) benchmark::DoNotOptimize(save_rack(path, rack.list));
    unlink(path.c_str());
    state.counters["bytes"] = static_cast<double>(encode_rack(rack.list, 133).size());
}
BENCHMARK(BM_RackWrite)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace SYNTH_NS

BENCHMARK_MAIN();
