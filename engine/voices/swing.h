// Swing: every second sixteenth of the bar begins late, its pair keeping its length, so
// the bar lines and every even sixteenth stay where the straight grid has them. An amount
// s (percent, 50 straight .. 75) gives the pair's first step 2 s of the pair and the
// second the rest:
//   F = floor(NoteDur) + 1   the frames a straight step lasts on the step clock
//   E = round(2 F s / 100)   the first (even) step's frames, the pair's being 2 F
//   the second (odd) step begins E - F frames late and lasts 2 F - E frames.
// An instrument plays the larger of its own amount and the rack's: the rack's swing is
// the least that every instrument swings, and an instrument can swing more on its own.
// Pure functions: safe on any thread, the audio thread included.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace synth {

constexpr int kSwingStraight = 50;
constexpr int kSwingMost = 75;

// The amounts a key steps through, as the classic drum machines offer them; after 75 the
// round starts again at straight.
constexpr int32_t kSwingRound[] = {50, 54, 58, 62, 66, 71, 75};

// The next amount of the round above `swing` (any value, a knob's between two of them).
inline int32_t next_swing(int32_t swing) {
    for (int32_t s : kSwingRound)
        if (s > swing) return s;
    return kSwingRound[0];
}

// The amount of the round below `swing`; straight stays straight.
inline int32_t previous_swing(int32_t swing) {
    int32_t below = kSwingRound[0];
    for (int32_t s : kSwingRound)
        if (s < swing) below = s;
    return below;
}

// The amount an instrument plays, a stray value (a file's) kept inside 50 .. 75.
inline int32_t played_swing(int32_t own, int32_t rack) {
    return std::clamp<int32_t>(std::max(own, rack), kSwingStraight, kSwingMost);
}

// Frames of the first step of a pair, the pair lasting 2 `straight_frames`: always one
// frame at least for each step of the pair.
inline int64_t swung_first_frames(int64_t straight_frames, int32_t swing) {
    const int64_t pair = 2 * straight_frames;
    const int64_t first = (pair * swing + 50) / 100;
    return std::clamp<int64_t>(first, 1, std::max<int64_t>(pair - 1, 1));
}

// The step clock's length (what NoteDur is to a straight step: the step ends on the frame
// whose count exceeds it) of an even or odd sixteenth at `swing`. Straight, or a length
// the clock does not count in whole frames, it is NoteDur itself.
inline float swung_length(float note_dur, int32_t swing, bool odd) {
    if (swing <= kSwingStraight || !(note_dur >= 0.0f) || !(note_dur < 8388608.0f)) return note_dur;
    const int64_t straight = static_cast<int64_t>(std::floor(note_dur)) + 1;
    const int64_t first = swung_first_frames(straight, swing);
    const int64_t frames = odd ? 2 * straight - first : first;
    return static_cast<float>(frames - 1);
}

// Frames the odd sixteenth of a pair begins after its straight place.
inline int64_t swing_delay(float note_dur, int32_t swing) {
    if (swing <= kSwingStraight || !(note_dur >= 0.0f) || !(note_dur < 8388608.0f)) return 0;
    const int64_t straight = static_cast<int64_t>(std::floor(note_dur)) + 1;
    return swung_first_frames(straight, swing) - straight;
}

}  // namespace synth
