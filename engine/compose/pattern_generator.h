// The pattern generator: a bass line in a root and scale, or a drum rhythm of a density,
// made from a seed. The same settings and seed make the same pattern on every machine
// (its own random sequence, not the library's). Generation-free.
#pragma once

#include <cstdint>

#include "engine/compose/pattern.h"

namespace synth {

enum class Scale { Minor, Major, MinorPentatonic, Phrygian, Dorian };
constexpr int kScales = 5;

struct GeneratorSettings {
    int root = 9;  // pitch class of the root, 0 = C .. 11 = B (9 = A)
    Scale scale = Scale::Minor;
    int density = 50;   // per cent of the steps a rhythm hits, 0..100
    uint32_t seed = 1;  // shown, so a pattern one likes can be made again
    // Per cent of a bass line's steps that get an accent, and a slide into the next step
    // (0..100; where the voice keeps step attributes). Drawn from a sequence of their own,
    // so the notes of a seed are the same at every rate.
    int accents = 0;
    int slides = 0;
};

const char* scale_name(Scale s);  // "minor", "major", "minor pentatonic", "phrygian", "dorian"

// The scale's pitch classes from the root (0 = the root), and how many there are.
int scale_steps(Scale s, const int** steps);

// Writes a new pattern over p's played steps: a bass line from the root note in octave 1
// up to an octave and a half above it, with accents and slides at the settings' rates, or
// hits (p.hits) of the settings' density.
void generate_pattern(const GeneratorSettings& settings, Pattern& p);

}  // namespace synth
