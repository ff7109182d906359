#include "engine/transport/sync_state.h"

#include <atomic>
#include <cmath>

namespace SYNTH_NS {

namespace {

std::atomic<int32_t> g_source{static_cast<int32_t>(SyncSource::Own)};
std::atomic<int32_t> g_centi_bpm{0};  // hundredths: whole, so a reader never sees half a double
std::atomic<int32_t> g_peers{0};

}  // namespace

SyncSource sync_source() {
    return static_cast<SyncSource>(g_source.load(std::memory_order_relaxed));
}

void set_sync_source(SyncSource source) {
    g_source.store(static_cast<int32_t>(source), std::memory_order_relaxed);
}

void set_played_tempo(double bpm) {
    const double centi = std::round(bpm * 100.0);
    g_centi_bpm.store(centi > 0.0 && centi < 2e9 ? static_cast<int32_t>(centi) : 0,
                      std::memory_order_relaxed);
}

int link_peers() { return g_peers.load(std::memory_order_relaxed); }

void set_link_peers(int peers) { g_peers.store(peers, std::memory_order_relaxed); }

int played_centi_bpm() { return g_centi_bpm.load(std::memory_order_relaxed); }

}  // namespace SYNTH_NS
