#include "engine/compose/pattern_generator.h"

#include <algorithm>

#include "engine/compose/note_names.h"
#include "engine/compose/step_attrs.h"

namespace synth {

namespace {

constexpr int kMinor[] = {0, 2, 3, 5, 7, 8, 10};
constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinorPentatonic[] = {0, 3, 5, 7, 10};
constexpr int kPhrygian[] = {0, 1, 3, 5, 7, 8, 10};
constexpr int kDorian[] = {0, 2, 3, 5, 7, 9, 10};

struct ScaleRow {
    Scale scale;
    const char* name;
    const int* steps;
    int count;
};
constexpr ScaleRow kScaleRows[] = {
    {Scale::Minor, "minor", kMinor, 7},
    {Scale::Major, "major", kMajor, 7},
    {Scale::MinorPentatonic, "minor pentatonic", kMinorPentatonic, 5},
    {Scale::Phrygian, "phrygian", kPhrygian, 7},
    {Scale::Dorian, "dorian", kDorian, 7},
};

const ScaleRow& row_of(Scale s) {
    for (const ScaleRow& r : kScaleRows)
        if (r.scale == s) return r;
    return kScaleRows[0];
}

// xorshift32 (Marsaglia): small, fully specified, so a seed means the same everywhere.
class Random {
  public:
    explicit Random(uint32_t seed) : x_(seed * 2654435761u + 0x9E3779B9u) {
        if (x_ == 0) x_ = 1;
    }
    uint32_t next() {
        x_ ^= x_ << 13;
        x_ ^= x_ >> 17;
        x_ ^= x_ << 5;
        return x_;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }

  private:
    uint32_t x_;
};

constexpr int kBassOctaveNote = 24;  // C1: the root's octave sits low, where a bass line lives

// A walk over the scale's degrees: mostly small steps, back to the root on strong beats.
void bass_line(const GeneratorSettings& g, Pattern& p, Random& r) {
    const ScaleRow& s = row_of(g.scale);
    const int top = s.count + s.count / 2;  // degrees 0 .. top: an octave and a half
    const int base = kBassOctaveNote + std::clamp(g.root, 0, 11);
    int degree = 0;
    for (int step = 0; step < p.size; ++step) {
        if (step % 4 == 0 && r.below(2) == 0) {
            degree = r.below(2) * s.count;  // the root, or its octave
        } else {
            const int move = r.below(5) - 2;  // -2 .. +2 degrees
            degree = std::clamp(degree + move, 0, top);
        }
        const int note = base + 12 * (degree / s.count) + s.steps[degree % s.count];
        p.cells[step] = note_hz(note);
    }
}

// Hits on round(density% of the steps), the first on step 0, the rest drawn favouring beats.
void rhythm(const GeneratorSettings& g, Pattern& p, Random& r) {
    const int wanted = (std::clamp(g.density, 0, 100) * p.size + 50) / 100;
    for (int step = 0; step < p.size; ++step) p.cells[step] = 0.0f, p.velocities[step] = 0;
    int placed = 0;
    if (wanted > 0) {
        p.cells[0] = 1.0f;
        placed = 1;
    }
    while (placed < wanted) {
        const int step = r.below(p.size);
        const bool on_beat = step % 2 == 0;
        if (p.cells[step] != 0.0f || (!on_beat && r.below(3) == 0)) continue;
        p.cells[step] = 1.0f;
        ++placed;
    }
}

// Accents and slides on about the settings' shares of the steps, each step drawn on its
// own; every other attribute of the played steps is cleared.
void gestures(const GeneratorSettings& g, Pattern& p) {
    Random r(g.seed ^ 0xA55E7u);
    const int accents = std::clamp(g.accents, 0, 100), slides = std::clamp(g.slides, 0, 100);
    for (int step = 0; step < p.size; ++step) {
        int32_t a = 0;
        if (r.below(100) < accents) a |= kAccent;
        if (r.below(100) < slides) a |= kSlide;
        p.attrs[step] = a;
    }
}

}  // namespace

const char* scale_name(Scale s) { return row_of(s).name; }

int scale_steps(Scale s, const int** steps) {
    const ScaleRow& r = row_of(s);
    *steps = r.steps;
    return r.count;
}

void generate_pattern(const GeneratorSettings& settings, Pattern& p) {
    p.size = std::clamp(p.size, 1, kPatternSteps);
    Random r(settings.seed);
    if (p.hits)
        rhythm(settings, p, r);
    else
        bass_line(settings, p, r);
    if (p.has_attrs) gestures(settings, p);
}

}  // namespace synth
