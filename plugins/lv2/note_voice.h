// The voice that plays the host's notes beside the pattern: a second instrument of the
// plugin's kind with the same knobs, so a note sounds the same wherever it lands and
// whether or not the host's transport rolls.
//
// A TB808 note strikes a hit from the start of a step (full level, fading over one step as
// a pattern's hit does), its level scaled by the velocity. A TB303 or OSC note played while
// the transport stands still sounds the voice at that pitch until it is released (audition);
// while the transport rolls such notes transpose the line instead (Instance).
// Real time: no allocation after construction.
#pragma once

#include <memory>

#include "engine/instrument.h"
#include "engine/tables/kinds.h"

namespace plugin {

class NoteVoice {
  public:
    explicit NoteVoice(const desk::INSTRUMENT& main);

    // Knobs, switches and step length as the pattern's voice has them now.
    void follow(desk::INSTRUMENT& main);
    void strike(int velocity);              // TB808
    void audition(int note, int velocity);  // TB303, OSC
    void release(int note);
    void silence() { left_ = 0; }
    bool sounding() const { return left_ > 0; }
    // Adds the voice's next `n` frames to `out` (left and right; either may be null).
    void mix(float* const out[2], int from, int to);

  private:
    void restart();

    const desk::KindDescriptor& kind_;  // the main instrument's, and so the voice's
    std::unique_ptr<desk::INSTRUMENT> voice_;
    const desk::ParamRows* rows_;  // the kind's rows, found once
    int note_ = -1;                // the note auditioned, -1 for none
    long left_ = 0;                // frames still to sound
    float gain_ = 1.0f;
    static constexpr int kChunk = 256;  // frames rendered per engine call
    int16_t pcm_[2 * kChunk] = {};
};

}  // namespace plugin
