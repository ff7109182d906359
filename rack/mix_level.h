// The master level as both programs show and set it: whole decibels from kLowestDb to
// kHighestDb, a step per key ("{" / "}"), and a clip lamp lit for a second after the mix
// clipped a sample. The programs start at kStartDb, where the default rack with its five
// instruments playing does not clip; the sound layer takes it as one gain
// (sound/master_level.h). Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mix_level {

constexpr int kLowestDb = -40;
constexpr int kHighestDb = 6;
constexpr int kStartDb = -8;
constexpr int64_t kLampNs = 1'000'000'000;  // how long the lamp stays lit after a clip

void start();  // the start level, once the output is open
int level_db();
void set_level_db(int db);  // kept within kLowestDb .. kHighestDb
void raise();
void lower();

// Lit while a clipped sample came less than kLampNs ago; `clipped` is the layer's count.
class ClipLamp {
  public:
    bool lit(uint32_t clipped, int64_t now_ns);

  private:
    uint32_t seen_ = 0;
    int64_t until_ns_ = 0;
};

// "Master -6 dB", and "   CLIP" after it while the lamp is lit (the lamp of the screen
// that calls it, looking at the layer's count now).
void line(char* out, size_t size, int64_t now_ns);
// The lamp alone, for a screen that draws the level and the lamp apart.
bool clip_lit(int64_t now_ns);

}  // namespace mix_level
