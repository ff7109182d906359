#include "engine/compose/note_names.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace synth {

namespace {

constexpr double kGridTolerance = 1e-3;  // semitones

// The position of a frequency on the note scale: 69 + 12 * log2(|hz| / 440).
double position(float hz) {
    return kNoteA4 + 12.0 * std::log2(std::fabs(static_cast<double>(hz)) / 440.0);
}

bool has_pitch(float hz) { return std::isfinite(hz) && hz != 0.0f; }

float with_sign(float magnitude, float like) { return like < 0.0f ? -magnitude : magnitude; }

}  // namespace

float note_hz(int note) {
    const int n = std::clamp(note, kLowestNote, kHighestNote);
    return static_cast<float>(440.0 * std::exp2((n - kNoteA4) / 12.0));
}

int nearest_note(float hz) {
    if (!has_pitch(hz)) return kLowestNote;
    const double p = std::round(position(hz));
    return static_cast<int>(std::clamp(p, double{kLowestNote}, double{kHighestNote}));
}

bool on_grid(float hz) {
    if (!has_pitch(hz)) return false;
    const double p = position(hz);
    return std::fabs(p - std::round(p)) < kGridTolerance;
}

float semitone_up(float hz) {
    if (!has_pitch(hz)) return note_hz(kLowestNote);
    const double p = position(hz);
    const double target = on_grid(hz) ? std::round(p) + 1.0 : std::ceil(p);
    if (target > kHighestNote && p >= kHighestNote - kGridTolerance) return hz;
    return with_sign(note_hz(static_cast<int>(std::clamp(target, 0.0, 127.0))), hz);
}

float semitone_down(float hz) {
    if (!has_pitch(hz)) return hz;
    const double p = position(hz);
    const double target = on_grid(hz) ? std::round(p) - 1.0 : std::floor(p);
    if (target < kLowestNote && p <= kLowestNote + kGridTolerance) return hz;
    return with_sign(note_hz(static_cast<int>(std::clamp(target, 0.0, 127.0))), hz);
}

const char* pitch_class_name(int pitch_class) {
    static const char* const kNames[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                           "F#", "G",  "G#", "A",  "A#", "B"};
    return kNames[((pitch_class % 12) + 12) % 12];
}

std::string note_name(float hz) {
    const int n = nearest_note(hz);
    return std::string(pitch_class_name(n)) + std::to_string(n / 12 - 1);
}

std::string step_name(float hz) { return hz == 0.0f ? "---" : note_name(hz); }

std::string note_readout(float hz) {
    char hertz[32];
    std::snprintf(hertz, sizeof hertz, " %.1f", static_cast<double>(hz));
    return note_name(hz) + hertz;
}

}  // namespace synth
