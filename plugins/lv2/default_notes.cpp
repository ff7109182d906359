#include "plugins/lv2/default_notes.h"

#include <cstdlib>

#include "engine/tables/kinds.h"

namespace plugin {

// random_r over a state of its own, seeded 1 as rand() is before any srand(): the same
// values, in the same order, as the constructor drew in a fresh process, and the host's
// generator is left alone.
namespace {

// The generator as rand() is before any srand(): the numbers the constructor draws, in order.
class FreshRand {
  public:
    FreshRand() { initstate_r(1, state_, sizeof state_, &data_); }
    int next() {
        int32_t r = 0;
        random_r(&data_, &r);
        return r;
    }

  private:
    char state_[128] = {};
    random_data data_{};
};

// NoteFreq(a) is the C of octave (a + 11) / 12: MIDI note 12 times that.
int octave_note(int a) { return 12 * ((a + 11) / 12); }

}  // namespace

void fill_default_notes(desk::INSTRUMENT& bass) {
    const desk::KindDescriptor* kind = desk::kind_of(bass);
    if (kind == nullptr || kind->pitches == nullptr) return;
    FreshRand rand;
    for (int row = 0; row < kind->patterns; ++row) {
        desk::sreal* pattern = kind->pitches(bass, row);
        for (int step = 0; step < synth::kPatternSteps; ++step)
            pattern[step] = desk::NoteFreq(rand.next() % 50);
    }
}

int default_note_number(int step) {
    FreshRand rand;
    int a = 0;
    for (int k = 0; k <= step; ++k) a = rand.next() % 50;
    return octave_note(a);
}

int default_osc_note_number(int step) { return octave_note(10 * step); }  // as OSC() fills them

bool default_hit(int step) { return step % 4 == 0; }

void fill_default_beat(desk::INSTRUMENT& drum) {
    const desk::KindDescriptor* kind = desk::kind_of(drum);
    if (kind == nullptr || kind->hits == nullptr) return;
    desk::sint* hits = kind->hits(drum, 0);  // a new drum plays its first pattern
    for (int step = 0; step < drum.Pattern_Size.get(); ++step)
        hits[step] = default_hit(step) ? 1 : 0;
}

}  // namespace plugin
