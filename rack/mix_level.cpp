#include "rack/mix_level.h"

#include <algorithm>
#include <cstdio>

#include "sound/master_level.h"

namespace mix_level {

namespace {

int g_db = 0;  // unity until start(): what the layer plays before
ClipLamp g_lamp;

}  // namespace

void set_level_db(int db) {
    g_db = std::clamp(db, kLowestDb, kHighestDb);
    fsound::set_master_gain(fsound::gain_of_db(g_db));
}

void start() { set_level_db(kStartDb); }

int level_db() { return g_db; }

void raise() { set_level_db(g_db + 1); }

void lower() { set_level_db(g_db - 1); }

bool ClipLamp::lit(uint32_t clipped, int64_t now_ns) {
    if (clipped != seen_) until_ns_ = now_ns + kLampNs;
    seen_ = clipped;
    return now_ns < until_ns_;
}

bool clip_lit(int64_t now_ns) { return g_lamp.lit(fsound::clipped_samples(), now_ns); }

void line(char* out, size_t size, int64_t now_ns) {
    std::snprintf(out, size, "Master %+d dB%s", g_db, clip_lit(now_ns) ? "   CLIP" : "");
}

}  // namespace mix_level
