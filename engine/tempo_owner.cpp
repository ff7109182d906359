#include "tempo_owner.h"

#include <atomic>

namespace SYNTH_NS {

namespace {

std::atomic<int32_t> g_requested{0};  // beats per minute asked for and not yet applied
// The rendering thread's own: atomics only so that a thread that renders later (a new
// output, a test) sees the last one's values.
std::atomic<bool> g_driven{false};
std::atomic<int32_t> g_own_bpm{0};  // the own tempo while a clock drives the rack

void recalculate_all(const std::vector<INSTRUMENT*>& rack) {
    for (INSTRUMENT* i : rack) i->recalculate_NoteDur();
}

}  // namespace

void request_tempo_change(int delta) { g_requested.fetch_add(delta, std::memory_order_relaxed); }

int take_tempo_requests() {
    if (g_requested.load(std::memory_order_relaxed) == 0) return 0;
    return g_requested.exchange(0, std::memory_order_relaxed);
}

void apply_tempo_requests(const std::vector<INSTRUMENT*>& rack) {
    const int32_t delta = take_tempo_requests();
    if (delta == 0) return;
    if (tempo_driven()) {
        g_own_bpm.fetch_add(delta, std::memory_order_relaxed);
        return;
    }
    BPM = BPM + delta;
    recalculate_all(rack);
}

void follow_tempo(int bpm, float step_frames, const std::vector<INSTRUMENT*>& rack) {
    if (!tempo_driven()) {
        g_own_bpm.store(BPM.get(), std::memory_order_relaxed);
        g_driven.store(true, std::memory_order_relaxed);
    }
    BPM = bpm;
    for (INSTRUMENT* i : rack) i->NoteDur = step_frames;
}

void own_tempo(const std::vector<INSTRUMENT*>& rack) {
    if (!tempo_driven()) return;
    g_driven.store(false, std::memory_order_relaxed);
    BPM = g_own_bpm.load(std::memory_order_relaxed);
    recalculate_all(rack);
}

bool tempo_driven() { return g_driven.load(std::memory_order_relaxed); }

}  // namespace SYNTH_NS
