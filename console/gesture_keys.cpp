#include "console/gesture_keys.h"

#include <algorithm>
#include <string>

#include "console/message_line.h"
#include "engine/compose/pattern_edits.h"
#include "engine/compose/step_attrs.h"
#include "rack/midi/recording.h"
#include "rack/pattern_keys.h"

namespace console {

bool gesture_key(term::INSTRUMENT& selected, const Key& key) {
    if (key.kind != Key::Plain) return false;
    std::string said;
    if (!term::apply_gesture_key(selected, term::entry_step(selected), key.code, &said))
        return false;
    show_message(said);
    return true;
}

KeyHelps gesture_key_help() {
    KeyHelps list;
    for (const term::PatternKeyHelp& k : term::gesture_key_help())
        list.push_back(
            {std::string(1, static_cast<char>(k.ch)), std::string("the entry step's ") + k.what});
    return list;
}

void print_step_attrs(term::INSTRUMENT& instrument, FILE* out) {
    const synth::Pattern p = term::read_pattern(instrument);
    if (!p.has_attrs || p.size == 0) return;
    const int shown = std::clamp(instrument.Pattern_Size.get(), 0, synth::kPatternSteps);
    if (std::all_of(p.attrs.begin(), p.attrs.begin() + shown, [](int32_t a) { return a == 0; }))
        return;
    const int lead = std::snprintf(nullptr, 0, "%s-%1d %2d:", instrument.kind_name,
                                   instrument.id.get(), instrument.Pattern_Size.get());
    std::fprintf(out, "%*s", lead, "GESTURES:");
    for (int s = 0; s < shown; ++s) {
        char text[4];
        synth::step_attr_text(p.attrs[s], text);
        std::fprintf(out, " %-3s", text);
    }
    std::fputs("\r\n", out);
}

}  // namespace console
