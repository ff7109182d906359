#include "console/compose_keys.h"

#include <algorithm>
#include <string>

#include "engine/note_names.h"
#include "engine/pattern_keys.h"

namespace console {

namespace {

using term::INSTRUMENT;
bool note_mode_on = false;

}  // namespace

bool note_mode() { return note_mode_on; }

KeyHelps compose_key_help() {
    KeyHelps list{{"o", "note mode on / off: the step keys move a semitone instead of 1 Hz"}};
    for (const term::PatternKeyHelp& k : term::pattern_key_help())
        list.push_back({std::string(1, static_cast<char>(k.ch)), k.what});
    return list;
}

bool compose_key(INSTRUMENT& selected, const Key& key) {
    if (key.kind != Key::Plain) return false;
    if (key.code == 'o') return note_mode_on = !note_mode_on, true;
    return term::apply_pattern_key(selected, key.code);
}

// The pattern line starts "TB303-1 16: " and gives each step four columns: the names
// start in the same column, each in the four columns of its step.
void print_note_names(INSTRUMENT& instrument, FILE* out) {
    const synth::Pattern p = term::read_pattern(instrument);
    if (p.size == 0 || p.hits) return;
    const int lead = std::snprintf(nullptr, 0, "%s-%1d %2d:", instrument.kind_name, instrument.id.get(),
                                   instrument.Pattern_Size.get());
    std::fprintf(out, "%*s", lead, "NOTES:");
    const int shown = std::clamp(instrument.Pattern_Size.get(), 0, synth::kPatternSteps);
    for (int s = 0; s < shown; ++s) std::fprintf(out, " %-3s", synth::step_name(p.cells[s]).c_str());
    std::fputs("\r\n", out);
}

void print_compose_line(FILE* out) {
    const synth::GeneratorSettings& g = term::pattern_edits().generator;
    std::fprintf(out, "NOTE MODE [%s]  GENERATOR %s %s DENSITY %d%% SEED %u\n", note_mode_on ? "*" : " ",
                 synth::pitch_class_name(g.root), synth::scale_name(g.scale), g.density, g.seed);
}

}  // namespace console
