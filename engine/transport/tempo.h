// Tempo and step length: a step is a sixteenth note, four steps to the beat. Every place
// that turns a tempo into frames per step, or back, uses these.
#pragma once

namespace synth {

constexpr int kStepsPerBeat = 4;
constexpr int kStepsPerBar = 16;  // a bar of four beats: where queued patterns begin

// The tempo a rack plays at, whoever sets it (the keys, a rack file, a followed MIDI
// clock, synthrender): a musical range, so no run of key presses or stray file value
// gives a step of a few frames or of minutes.
constexpr int kTempoLow = 20;
constexpr int kTempoHigh = 300;

constexpr int bounded_tempo(long long bpm) {
    return static_cast<int>(bpm < kTempoLow ? kTempoLow : bpm > kTempoHigh ? kTempoHigh : bpm);
}

// A tempo moved by `delta` from a key. A tempo outside the range (a Link peer's) is only
// moved back towards it, never further out.
constexpr double keyed_tempo(double bpm, int delta) {
    const double to = bpm + delta;
    if (to > kTempoHigh) return delta > 0 ? (bpm > kTempoHigh ? bpm : kTempoHigh) : to;
    if (to < kTempoLow) return delta < 0 ? (bpm < kTempoLow ? bpm : kTempoLow) : to;
    return to;
}

// Frames of one step at `bpm` beats per minute: frames_per_second x 60 / (4 x bpm).
constexpr double step_frames(double frames_per_second, double bpm) {
    return frames_per_second * 60.0 / (kStepsPerBeat * bpm);
}

// The tempo whose steps last `frames` frames.
constexpr double step_tempo(double frames_per_second, double frames) {
    return frames_per_second * 60.0 / (kStepsPerBeat * frames);
}

// The instruments' own step length (NoteDur), in single precision and in this order of
// operations, as the sound is checked sample for sample: x = bpm x 4 / 60, then
// frames_per_second / x. A tempo of 0 gives 0.1 frame, so every frame ends a step.
// A fractional tempo (a plug-in host's) goes through the same operations.
inline float note_duration(int frames_per_second, float bpm) {
    const float x = bpm * static_cast<float>(kStepsPerBeat) / 60.0f;
    return (x != 0.0f) ? static_cast<float>(frames_per_second) / x : 0.1f;
}
inline float note_duration(int frames_per_second, int bpm) {
    return note_duration(frames_per_second, static_cast<float>(bpm));
}

}  // namespace synth
