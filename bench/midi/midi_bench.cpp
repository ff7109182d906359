// Time per MIDI message on the process callback's path: decoding, the clock follower, and
// a CC applied to an instrument (table search and the field write). A period of 1024
// frames at 44100 Hz lasts 23 ms; these costs are what a dense stream adds to it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "rack/midi/cc_table.h"
#include "rack/midi/clock_follower.h"
#include "rack/midi/decoder.h"

namespace {

// One period's worth of input: CCs under running status, clock pulses among them.
std::vector<uint8_t> dense_period() {
    std::vector<uint8_t> bytes = {0xB4};
    for (int i = 0; i < 256; ++i) {
        bytes.push_back(static_cast<uint8_t>(102 + i % 8));
        if (i % 16 == 0) bytes.push_back(0xF8);
        bytes.push_back(static_cast<uint8_t>(i % 128));
    }
    return bytes;
}

void BM_DecodeAndFollow(benchmark::State& state) {
    const std::vector<uint8_t> bytes = dense_period();
    midi::Decoder decoder;
    midi::ClockFollower follower;
    uint32_t now = 0;
    int64_t messages = 0;
    for (auto _ : state) {
        decoder.feed(0, bytes.data(), bytes.size(), [&](const midi::Message& m) {
            benchmark::DoNotOptimize(follower.on_message(m, now));
            ++messages;
        });
        now += 1024;
    }
    state.counters["ns/msg"] = benchmark::Counter(
        static_cast<double>(messages), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecodeAndFollow);

// A CC that reaches the last table searched: an OSC step note, past the common rows.
void BM_ApplyCc(benchmark::State& state) {
    desk::OSC osc;
    int value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(desk::apply_cc(osc, 109, value));
        value = (value + 1) & 127;
    }
}
BENCHMARK(BM_ApplyCc);

}  // namespace

BENCHMARK_MAIN();
