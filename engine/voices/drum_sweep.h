// The drum's sweep: what every hit plays, kept so that the next hit reads it back.
//
// A hit starts the drum from Drum_Phase 0.5 and Drum_Pitch 1.0, and from there each frame's
// phase, pitch and sine follow from the frame before by the tempo, DRUM_FACTOR_1, _2 and _4
// alone: every hit with those settings plays the same sine, frame for frame. The sweep
// holds that sine and the phase and pitch before each frame; a run reads it back only when
// its own phase and pitch are bit for bit those of the sweep at some frame, so what it
// reads is exactly what it would compute (the same operations in the same order). That
// frame is looked for where the step clock stands, where the last run left the sweep and
// at the hit's start: an outside clock (a plug-in host, a MIDI or Link transport) moves the
// step clock a frame or two to put it on its grid, while the drum goes on from where it
// was. Anything else (a cell switched on mid-step, a state loaded mid-step) computes frame
// by frame.
//
// The sweep is filled as far as a step has played, up to kFrames (a whole step down to
// 20 BPM, the slowest tempo, at 96000 Hz); frames of a step beyond that are computed.
//
// Audio thread only. The memory is taken when the drum is built, so playing never
// allocates; pages are touched only as far as a step reaches.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/voices/float_bits.h"

namespace synth {

class DrumSweep {
  public:
    static constexpr int kFrames = 72 * 1024;

    // What shapes the sweep, read at the start of each block.
    struct Shape {
        float bpm, rate_factor, decay, multiplier, frequency;
        std::array<uint32_t, 5> bits() const {
            return {real_bits(bpm), real_bits(rate_factor), real_bits(decay), real_bits(multiplier),
                    real_bits(frequency)};
        }
    };

    DrumSweep()
        : phase_(new float[kFrames + 1]),
          pitch_(new float[kFrames + 1]),
          sine_(new float[kFrames]) {}

    // A knob that shapes the sweep moved (or the tempo): what is held no longer applies.
    void shape(const Shape& s) {
        const auto bits = s.bits();
        if (filled_ > 0 && bits == bits_) return;
        bits_ = bits;
        shape_ = s;
        phase_[0] = 0.5f;
        pitch_[0] = 1.0f;
        filled_ = 0;
    }

    // The sines of the next n frames of a hit, and the phase and pitch after them, when
    // (phase, pitch) are those of the sweep at frame j (the step clock's), where the last
    // call ended or at the start; nullptr (nothing changed) otherwise.
    const float* play(int j, int n, float& phase, float& pitch) {
        int at = -1;
        for (const int m : {j, played_, 0}) {
            if (holds(m, n, phase, pitch)) {
                at = m;
                break;
            }
        }
        if (at < 0) return nullptr;
        fill(at + n);
        played_ = at + n;
        phase = phase_[at + n];
        pitch = pitch_[at + n];
        return &sine_[at];
    }

    // sin(Drum_Phase * DRUM_FACTOR_4), then the phase turns by
    // (BPM + DRUM_FACTOR_1 * Drum_Pitch) / Frequency and the pitch falls by DRUM_FACTOR_2.
    static float step(const Shape& s, float& phase, float& pitch) {
        const float x = phase * s.multiplier;
        const float sine = std::isfinite(x) ? std::sin(x) : 0.0f;
        const float rate = s.bpm + s.rate_factor * pitch;
        phase = rate / s.frequency + phase;
        pitch = pitch * s.decay;
        return sine;
    }

  private:
    bool holds(int m, int n, float phase, float pitch) const {
        return m >= 0 && n > 0 && m + n <= kFrames && m <= filled_ && same_bits(phase, phase_[m]) &&
               same_bits(pitch, pitch_[m]);
    }

    void fill(int length) {
        for (int m = filled_; m < length; ++m) {
            float phase = phase_[m], pitch = pitch_[m];
            sine_[m] = step(shape_, phase, pitch);
            phase_[m + 1] = phase;
            pitch_[m + 1] = pitch;
        }
        if (length > filled_) filled_ = length;
    }

    std::unique_ptr<float[]> phase_, pitch_, sine_;
    std::array<uint32_t, 5> bits_{};
    Shape shape_{};
    int filled_ = 0;  // sines held: sine_[0..filled_), phase_ and pitch_ one further
    int played_ = 0;  // where the last call's frames ended
};

}  // namespace synth
