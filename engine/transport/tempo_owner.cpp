#include "engine/transport/tempo_owner.h"

#include <atomic>
#include <climits>
#include <cstdint>

#include "engine/transport/tempo.h"

namespace SYNTH_NS {

namespace {

std::atomic<int32_t> g_requested{0};  // beats per minute asked for and not yet applied
// The rendering thread's own: atomics only so that a thread that renders later (a new
// output, a test) sees the last one's values.
std::atomic<bool> g_driven{false};
std::atomic<int32_t> g_own_bpm{0};  // the own tempo while a clock drives the rack
// A rack's tempo waiting for the rendering thread; kNoTempo: none.
constexpr int32_t kNoTempo = INT32_MIN;
std::atomic<int32_t> g_set_bpm{kNoTempo};
std::atomic<bool> g_rendered{false};  // a rendering thread has taken the tempo once
// The rendering thread's: the tempo of the song's section playing (0: none) and the rack's
// own tempo it plays over.
std::atomic<int32_t> g_section_bpm{0};
std::atomic<int32_t> g_under_section{0};

// A tempo moved by `delta`, held within a 32-bit tempo (the requests that wait add up
// so; the tempo that plays is then held within the musical range).
int32_t moved(int32_t bpm, int64_t delta) {
    const int64_t v = static_cast<int64_t>(bpm) + delta;
    return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

// Rendering thread: a rack's tempo that waits becomes the own tempo; true if one waited.
// A section's tempo playing over the old rack's own tempo ends with it.
bool take_rack_tempo(int32_t* bpm) {
    g_rendered.store(true, std::memory_order_relaxed);
    if (g_set_bpm.load(std::memory_order_relaxed) == kNoTempo) return false;
    *bpm = g_set_bpm.exchange(kNoTempo, std::memory_order_relaxed);
    if (*bpm == kNoTempo) return false;
    g_section_bpm.store(0, std::memory_order_relaxed);
    return true;
}

int32_t keyed(int32_t bpm, int32_t delta) {
    return synth::bounded_tempo(static_cast<long long>(bpm) + delta);
}

void recalculate_all(const std::vector<INSTRUMENT*>& rack) {
    for (INSTRUMENT* i : rack) i->recalculate_NoteDur();
}

}  // namespace

void request_tempo_change(int delta) {
    int32_t seen = g_requested.load(std::memory_order_relaxed);
    while (
        !g_requested.compare_exchange_weak(seen, moved(seen, delta), std::memory_order_relaxed)) {
    }
}

void set_rack_tempo(int bpm) {
    if (g_rendered.load(std::memory_order_relaxed)) {
        g_set_bpm.store(synth::bounded_tempo(bpm), std::memory_order_relaxed);
        return;
    }
    BPM = synth::bounded_tempo(bpm);
}

void set_rack_tempo(int bpm, const std::vector<INSTRUMENT*>& rack) {
    set_rack_tempo(bpm);
    if (!g_rendered.load(std::memory_order_relaxed)) recalculate_all(rack);
}

int tempo_to_save() {
    const int32_t waiting = g_set_bpm.load(std::memory_order_relaxed);
    if (waiting != kNoTempo) return waiting;
    if (g_section_bpm.load(std::memory_order_relaxed) != 0)
        return g_under_section.load(std::memory_order_relaxed);
    return BPM.get();
}

void play_section_tempo(int bpm, const std::vector<INSTRUMENT*>& rack) {
    const int32_t playing = g_section_bpm.load(std::memory_order_relaxed);
    const int32_t to = bpm == 0 ? 0 : synth::bounded_tempo(bpm);
    if (to == playing) return;
    // The tempo under the section: the own tempo, which a clock driving the rack keeps apart.
    if (playing == 0)
        g_under_section.store(
            tempo_driven() ? g_own_bpm.load(std::memory_order_relaxed) : BPM.get(),
            std::memory_order_relaxed);
    g_section_bpm.store(to, std::memory_order_relaxed);
    if (tempo_driven()) return;
    BPM = to != 0 ? to : g_under_section.load(std::memory_order_relaxed);
    recalculate_all(rack);
}

int take_tempo_requests() {
    if (g_requested.load(std::memory_order_relaxed) == 0) return 0;
    return g_requested.exchange(0, std::memory_order_relaxed);
}

void apply_tempo_requests(const std::vector<INSTRUMENT*>& rack) {
    int32_t loaded = 0;
    const bool load = take_rack_tempo(&loaded);
    if (load) {
        if (tempo_driven())
            g_own_bpm.store(loaded, std::memory_order_relaxed);
        else
            BPM = loaded;
    }
    const int32_t delta = take_tempo_requests();
    if (tempo_driven()) {
        if (delta != 0)
            g_own_bpm.store(keyed(g_own_bpm.load(std::memory_order_relaxed), delta),
                            std::memory_order_relaxed);
        return;
    }
    // A loaded rack's tempo is the song's: every step length follows it, whatever step
    // length the records were saved with.
    if (delta == 0 && !load) return;
    if (delta != 0) BPM = keyed(BPM.get(), delta);
    recalculate_all(rack);
}

void follow_tempo(int bpm, float step_frames, const std::vector<INSTRUMENT*>& rack) {
    if (!tempo_driven()) {
        g_own_bpm.store(BPM.get(), std::memory_order_relaxed);
        g_driven.store(true, std::memory_order_relaxed);
    }
    int32_t loaded = 0;
    if (take_rack_tempo(&loaded)) g_own_bpm.store(loaded, std::memory_order_relaxed);
    BPM = bpm;
    for (INSTRUMENT* i : rack) i->NoteDur = step_frames;
}

void own_tempo(const std::vector<INSTRUMENT*>& rack) {
    int32_t loaded = 0;
    if (take_rack_tempo(&loaded)) {
        if (tempo_driven())
            g_own_bpm.store(loaded, std::memory_order_relaxed);
        else
            BPM = loaded;
    }
    if (!tempo_driven()) return;
    g_driven.store(false, std::memory_order_relaxed);
    BPM = g_own_bpm.load(std::memory_order_relaxed);
    recalculate_all(rack);
}

bool tempo_driven() { return g_driven.load(std::memory_order_relaxed); }

}  // namespace SYNTH_NS
