#include "console/compose_keys.h"

#include <algorithm>
#include <string>

#include "engine/note_names.h"
#include "engine/pattern_edits.h"

namespace console {

namespace {

using term::INSTRUMENT;
using term::PatternTool;

bool note_mode_on = false;

struct ToolKey {
    int key;
    PatternTool tool;
};
constexpr ToolKey kToolKeys[] = {
    {'C', PatternTool::Copy},         {'V', PatternTool::Paste},      {'X', PatternTool::Clear},
    {'(', PatternTool::SemitoneDown}, {')', PatternTool::SemitoneUp}, {'[', PatternTool::OctaveDown},
    {']', PatternTool::OctaveUp},     {'<', PatternTool::RotateLeft}, {'>', PatternTool::RotateRight},
    {'L', PatternTool::Generate},     {'M', PatternTool::GenerateNext},
};

// The generator's settings step round: root by a semitone, scale, density by a quarter.
bool setting_key(int key) {
    synth::GeneratorSettings& g = term::pattern_edits().generator;
    switch (key) {
        case ',': g.root = (g.root + 1) % 12; return true;
        case ';': g.scale = static_cast<synth::Scale>((static_cast<int>(g.scale) + 1) % synth::kScales); return true;
        case '!': g.density = g.density >= 100 ? 25 : g.density + 25; return true;
        default: return false;
    }
}

}  // namespace

bool note_mode() { return note_mode_on; }

bool compose_key(INSTRUMENT& selected, const Key& key) {
    if (key.kind != Key::Plain) return false;
    term::PatternEdits& edits = term::pattern_edits();
    switch (key.code) {
        case 'o': note_mode_on = !note_mode_on; return true;
        case 'B': edits.undo(selected); return true;
        case 'N': edits.redo(selected); return true;
        default: break;
    }
    if (setting_key(key.code)) return true;
    for (const ToolKey& t : kToolKeys) {
        if (t.key != key.code) continue;
        edits.run(selected, t.tool);
        return true;
    }
    return false;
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
    for (int s = 0; s < shown; ++s) std::fprintf(out, " %-3s", synth::note_name(p.cells[s]).c_str());
    std::fputs("\r\n", out);
}

void print_compose_line(FILE* out) {
    const synth::GeneratorSettings& g = term::pattern_edits().generator;
    std::fprintf(out, "NOTE MODE [%s]  GENERATOR %s %s DENSITY %d%% SEED %u\n", note_mode_on ? "*" : " ",
                 synth::pitch_class_name(g.root), synth::scale_name(g.scale), g.density, g.seed);
}

}  // namespace console
