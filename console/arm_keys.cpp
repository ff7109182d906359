#include "console/arm_keys.h"

#include "engine/transport/play_state.h"
#include "rack/midi/recording.h"

namespace console {

KeyHelps arm_key_help() {
    return {{"w", "arm / disarm the selected instrument for recording from a MIDI keyboard"},
            {"space", "armed and stopped: a rest at the entry step"}};
}

bool arm_key(term::INSTRUMENT& selected, const Key& key) {
    // Prefixed keys can carry the same code: bytes 0, 119 give code 'w' but are refused here.
    if (key.kind != Key::Plain) return false;
    if (key.code == 'w') {
        term::toggle_record_armed(selected);
        return true;
    }
    if (key.code != ' ') return false;
    // Space counts as handled even when no rest is entered, so apply_key stops there.
    if (term::record_armed(selected) && !term::playing()) term::enter_rest(selected);
    return true;
}

// Steps are counted from 1 on screen, as in the window.
void print_armed(const term::INSTRUMENT& instrument, std::FILE* out) {
    if (!term::record_armed(instrument)) return;
    if (term::playing()) {
        std::fprintf(out, "REC armed: notes go to the nearest step\r\n");
    } else {
        std::fprintf(out, "REC armed: step entry at step %d\r\n", term::entry_step(instrument) + 1);
    }
}

}  // namespace console
