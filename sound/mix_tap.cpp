/*
 * Hands mixed blocks to one process-wide listener held in an atomic pointer.
 */
#include "sound/mix_tap.h"

#include <atomic>

namespace fsound {

namespace {
std::atomic<MixTap*> g_tap{nullptr};
}  // namespace

void set_mix_tap(MixTap* tap) { g_tap.store(tap, std::memory_order_release); }

void tap_mix(const int16_t* samples, int frames, int rate) {
    // One load, so the test and the call use the same tap.
    if (MixTap* tap = g_tap.load(std::memory_order_acquire)) tap->mixed(samples, frames, rate);
}

}  // namespace fsound
