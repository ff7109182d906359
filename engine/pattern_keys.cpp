#include "engine/pattern_keys.h"

#include "engine/sound_edits.h"

namespace SYNTH_NS {

namespace {

struct ToolKey {
    int ch;
    PatternTool tool;
};
constexpr ToolKey kToolKeys[] = {
    {'C', PatternTool::Copy},         {'V', PatternTool::Paste},      {'X', PatternTool::Clear},
    {'(', PatternTool::SemitoneDown}, {')', PatternTool::SemitoneUp}, {'[', PatternTool::OctaveDown},
    {']', PatternTool::OctaveUp},     {'<', PatternTool::RotateLeft}, {'>', PatternTool::RotateRight},
    {'L', PatternTool::Generate},     {'M', PatternTool::GenerateNext},
};

// The generator's settings step round: root by a semitone, scale, density by a quarter.
bool setting_key(synth::GeneratorSettings& g, int ch) {
    switch (ch) {
        case ',': g.root = (g.root + 1) % 12; return true;
        case ';': g.scale = static_cast<synth::Scale>((static_cast<int>(g.scale) + 1) % synth::kScales); return true;
        // Goes 25, 50, 75, 100 and round to 25, so from the default of 50 this key never reaches
        // 0, which would give an empty rhythm.
        case '!': g.density = g.density >= 100 ? 25 : g.density + 25; return true;
        default: return false;
    }
}

}  // namespace

bool apply_pattern_key(INSTRUMENT& instrument, int ch) {
    PatternEdits& edits = pattern_edits();
    if (ch == 'B') return edits.undo(instrument), true;
    if (ch == 'N') return edits.redo(instrument), true;
    if (ch == 'O') return sound_edits().undo(instrument), true;
    if (ch == 'P') return sound_edits().redo(instrument), true;
    if (setting_key(edits.generator, ch)) return true;
    for (const ToolKey& t : kToolKeys)
        if (t.ch == ch) return edits.run(instrument, t.tool), true;
    return false;
}

}  // namespace SYNTH_NS
