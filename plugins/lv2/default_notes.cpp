#include "plugins/lv2/default_notes.h"

#include <cstdlib>

namespace plugin {

// random_r over a state of its own, seeded 1 as rand() is before any srand(): the same
// values, in the same order, as the constructor drew in a fresh process, and the host's
// generator is left alone.
void fill_default_notes(desk::TB303& bass) {
    char state[128] = {};
    random_data data{};
    initstate_r(1, state, sizeof state, &data);
    for (auto& pattern : bass.Patterns) {
        for (auto& note : pattern) {
            int32_t r = 0;
            random_r(&data, &r);
            note = desk::NoteFreq(r % 50);
        }
    }
}

}  // namespace plugin
