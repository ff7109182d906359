#include "sound/master_level.h"

#include <atomic>
#include <cmath>

namespace fsound {

namespace {

std::atomic<float> g_gain{1.0f};
std::atomic<uint32_t> g_clipped{0};
static_assert(std::atomic<float>::is_always_lock_free,
              "the audio thread reads the gain without a lock");

}  // namespace

float gain_of_db(int db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

void set_master_gain(float gain) { g_gain.store(gain, std::memory_order_relaxed); }

float master_gain() { return g_gain.load(std::memory_order_relaxed); }

uint32_t clipped_samples() { return g_clipped.load(std::memory_order_relaxed); }

void add_clipped(uint32_t samples) { g_clipped.fetch_add(samples, std::memory_order_relaxed); }

}  // namespace fsound
