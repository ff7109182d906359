#include "engine/compose/pattern_tools.h"

#include <algorithm>
#include <cmath>

#include "engine/compose/note_names.h"

namespace synth {

namespace {

int played(const Pattern& p) { return std::clamp(p.size, 0, kPatternSteps); }

// Applies f to each played cell; true if any changed.
template <typename F>
bool each_cell(Pattern& p, F f) {
    bool changed = false;
    for (int s = 0; s < played(p); ++s) {
        const float v = f(p.cells[s]);
        changed = changed || v != p.cells[s];
        p.cells[s] = v;
    }
    return changed;
}

float transposed(float hz, int semitones) {
    if (hz == 0.0f || !std::isfinite(hz)) return hz;
    if (on_grid(hz)) {
        const float moved = note_hz(nearest_note(hz) + semitones);
        return hz < 0.0f ? -moved : moved;
    }
    // hz * 2^(semitones / 12), kept within the range of the notes
    const float low = note_hz(kLowestNote), high = note_hz(kHighestNote);
    const float moved = std::clamp(std::fabs(hz) * std::exp2(semitones / 12.0f), low, high);
    return hz < 0.0f ? -moved : moved;
}

}  // namespace

void copy_pattern(const Pattern& p, PatternClip& clip) {
    clip.pattern = p;
    clip.full = true;
}

bool paste_pattern(const PatternClip& clip, Pattern& p) {
    if (!clip.full || clip.pattern.hits != p.hits) return false;
    const int n = std::min(played(p), played(clip.pattern));
    bool changed = false;
    for (int s = 0; s < n; ++s) {
        changed = changed || p.cells[s] != clip.pattern.cells[s] ||
                  p.velocities[s] != clip.pattern.velocities[s];
        p.cells[s] = clip.pattern.cells[s];
        p.velocities[s] = clip.pattern.velocities[s];
        if (!p.has_attrs) continue;
        changed = changed || p.attrs[s] != clip.pattern.attrs[s];
        p.attrs[s] = clip.pattern.attrs[s];
    }
    return changed;
}

bool clear_pattern(Pattern& p) {
    bool changed = false;
    for (int s = 0; s < played(p); ++s) {  // the steps' velocities back to plain hits
        changed = changed || p.velocities[s] != 0;
        p.velocities[s] = 0;
    }
    for (int s = 0; s < played(p); ++s) changed = changed || p.attrs[s] != 0, p.attrs[s] = 0;
    return each_cell(p, [](float) { return 0.0f; }) || changed;
}

bool transpose_pattern(Pattern& p, int semitones) {
    if (p.hits) return false;
    return each_cell(p, [semitones](float hz) { return transposed(hz, semitones); });
}

bool rotate_pattern(Pattern& p, int direction) {
    const int n = played(p);
    if (n < 2) return false;
    auto first = p.cells.begin(), last = p.cells.begin() + n;
    const Pattern before = p;
    auto vfirst = p.velocities.begin(), vlast = p.velocities.begin() + n;
    auto a_first = p.attrs.begin(), a_last = p.attrs.begin() + n;
    if (direction < 0) {
        std::rotate(first, first + 1, last);
        std::rotate(vfirst, vfirst + 1, vlast);
        std::rotate(a_first, a_first + 1, a_last);
    } else {
        std::rotate(first, last - 1, last);
        std::rotate(vfirst, vlast - 1, vlast);
        std::rotate(a_first, a_last - 1, a_last);
    }
    return !before.same_cells(p);
}

}  // namespace synth
