// The panels' own share of a frame and of a state load, without a display: refresh()
// through the no-op canvas (lights, labels, readouts: every control found by name) and
// show_values() (every switch, knob and light set from the instrument). The layout
// scripts are read from the source tree.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "gui/panels/osc_gui.h"
#include "gui/panels/tb303_gui.h"
#include "gui/panels/tb808_gui.h"

namespace {

// One panel of each class, built on first use.
template <class Panel>
Panel& panel() {
    static std::unique_ptr<Panel> built = [] {
        if (chdir(SYNTH_SOURCE_DIR) != 0) std::perror(SYNTH_SOURCE_DIR);
        return std::make_unique<Panel>("PANEL", 0, 250, 4);
    }();
    return *built;
}

template <class Panel>
void Refresh(benchmark::State& state) {
    Panel& p = panel<Panel>();
    for (auto _ : state) benchmark::DoNotOptimize(p.refresh());
}

template <class Panel>
void ShowValues(benchmark::State& state) {
    Panel& p = panel<Panel>();
    for (auto _ : state) {
        p.show_values();
        benchmark::ClobberMemory();
    }
}

BENCHMARK_TEMPLATE(Refresh, OSC_GUI);
BENCHMARK_TEMPLATE(Refresh, TB303_GUI);
BENCHMARK_TEMPLATE(Refresh, TB808_GUI);
BENCHMARK_TEMPLATE(ShowValues, OSC_GUI);
BENCHMARK_TEMPLATE(ShowValues, TB303_GUI);
BENCHMARK_TEMPLATE(ShowValues, TB808_GUI);

}  // namespace

BENCHMARK_MAIN();
