// Rendering helpers for the engine tests (compiled once per generation).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/instrument.h"

namespace SYNTH_NS {

// Renders exactly `frames` frames through callback() in buffers of at most `block` bytes and
// returns the left samples; every right sample must equal its left one.
inline std::vector<int16_t> render(INSTRUMENT& inst, int frames, int block = 65536) {
    std::vector<int16_t> left;
    std::vector<uint8_t> buf(static_cast<size_t>(block));
    while (static_cast<int>(left.size()) < frames) {
        const int bytes = std::min(block, 4 * (frames - static_cast<int>(left.size())));
        EXPECT_EQ(inst.callback(nullptr, buf.data(), bytes, nullptr), 1);
        for (int i = 0; i + 3 < bytes; i += 4) {
            const auto l = static_cast<int16_t>(buf[i] | (buf[i + 1] << 8));
            const auto r = static_cast<int16_t>(buf[i + 2] | (buf[i + 3] << 8));
            EXPECT_EQ(l, r) << "frame " << left.size();
            left.push_back(l);
        }
    }
    return left;
}

// Puts every switch of the chain off, so a test can turn on just the stage it looks at.
inline void chain_off(INSTRUMENT& inst) {
    inst.Power = 1;
    inst.Enveloppe = 0;
    inst.Distort = 0;
    inst.Filter = 0;
#if SYNTH_DESK
    inst.LFO = 0;
    inst.Noise = 0;
#endif
}

// Puts every switch of the chain on (the drum still needs a hit to sound).
inline void chain_on(INSTRUMENT& inst) {
    inst.Power = 1;
    inst.Enveloppe = 1;
    inst.Distort = 1;
    inst.Filter = 1;
#if SYNTH_DESK
    inst.LFO = 1;
    inst.Noise = 1;
#endif
}

// One of each voice, as INSTRUMENTs, for tests that treat them alike.
struct Trio {
    OSC osc;
    TB303 tb303;
    TB808 tb808;
    std::vector<INSTRUMENT*> all() { return {&osc, &tb303, &tb808}; }
};

// Clipping to +-32000, as the reference computations of the tests write it.
inline float clipped(float v) { return v > 32000.0f ? 32000.0f : (v < -32000.0f ? -32000.0f : v); }

// Sets the note of step `s` of the pattern being played.
inline void set_note(OSC& o, int s, float hz) { o.Notes[s] = hz; }
inline void set_note(TB303& t, int s, float hz) { t.cell(s) = hz; }

}  // namespace SYNTH_NS
