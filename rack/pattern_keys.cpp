#include "rack/pattern_keys.h"

#include <algorithm>
#include <iterator>

#include "engine/compose/sound_edits.h"
#include "engine/compose/step_attrs.h"

namespace SYNTH_NS {

namespace {

struct ToolKey {
    int ch;
    PatternTool tool;
    const char* what;
};
constexpr ToolKey kToolKeys[] = {
    {'C', PatternTool::Copy, "copy the pattern"},
    {'V', PatternTool::Paste, "paste it over the pattern playing"},
    {'X', PatternTool::Clear, "clear: every step a rest (drums) or 0 Hz (notes)"},
    {'(', PatternTool::SemitoneDown, "transpose a semitone down"},
    {')', PatternTool::SemitoneUp, "transpose a semitone up"},
    {'[', PatternTool::OctaveDown, "transpose an octave down"},
    {']', PatternTool::OctaveUp, "transpose an octave up"},
    {'<', PatternTool::RotateLeft, "rotate the steps one left"},
    {'>', PatternTool::RotateRight, "rotate the steps one right"},
    {'L', PatternTool::Generate, "generate again from the seed shown"},
    {'M', PatternTool::GenerateNext, "generate a new pattern from the next seed"},
};

// The keys the code below reads besides the tools.
constexpr PatternKeyHelp kOtherKeys[] = {
    {'B', "undo the last pattern edit"},
    {'N', "redo"},
    {'O', "undo the last sound edit (a key, a switch or a whole knob drag)"},
    {'P', "redo the sound edit"},
    {',', "generator: root up a semitone"},
    {';', "generator: next scale"},
    {'!', "generator: density 25-50-75-100 %"},
    {'#', "generator: a bass line's accents on 0-25-50 % of its steps"},
    {'$', "generator: a bass line's slides on 0-25-50 % of its steps"},
};

// The generator's settings step round: root by a semitone, scale, density by a quarter,
// accents and slides by a quarter up to a half.
bool setting_key(synth::GeneratorSettings& g, int ch) {
    switch (ch) {
        case ',':
            g.root = (g.root + 1) % 12;
            return true;
        case ';':
            g.scale = static_cast<synth::Scale>((static_cast<int>(g.scale) + 1) % synth::kScales);
            return true;
        case '!':
            g.density = g.density >= 100 ? 25 : g.density + 25;
            return true;
        case '#':
            g.accents = g.accents >= 50 ? 0 : g.accents + 25;
            return true;
        case '$':
            g.slides = g.slides >= 50 ? 0 : g.slides + 25;
            return true;
        default:
            return false;
    }
}

struct GestureKey {
    int ch;
    int32_t bit;
    const char* name;
};
constexpr GestureKey kGestureKeys[] = {
    {'\'', synth::kAccent, "accent"},
    {'~', synth::kSlide, "slide"},
    {'_', synth::kTie, "tie"},
};

}  // namespace

bool toggle_step_attr(INSTRUMENT& instrument, int step, int32_t bit, std::string* said) {
    const std::string who = std::string(instrument.kind_name) + "-" + std::to_string(instrument.id);
    synth::Pattern p = read_pattern(instrument);
    if (!p.has_attrs) {
        *said = who + " has no accents, slides or ties: a TB303 has";
        return false;
    }
    const int s = std::clamp(step, 0, std::max(p.size - 1, 0));
    p.attrs[s] ^= bit;
    pattern_edits().edit(instrument, [&] { write_pattern(instrument, p); });
    const char* name = "";
    for (const GestureKey& k : kGestureKeys)
        if (k.bit == bit) name = k.name;
    *said = who + " step " + std::to_string(s + 1) + ": " + name +
            ((p.attrs[s] & bit) != 0 ? " on" : " off");
    return true;
}

bool apply_gesture_key(INSTRUMENT& instrument, int step, int ch, std::string* said) {
    for (const GestureKey& k : kGestureKeys)
        if (k.ch == ch) return toggle_step_attr(instrument, step, k.bit, said), true;
    return false;
}

const std::vector<PatternKeyHelp>& gesture_key_help() {
    static const std::vector<PatternKeyHelp> list = {
        {'\'', "accent on / off: the step louder and brighter"},
        {'~', "slide on / off: the step's note glides into the next step's"},
        {'_', "tie on / off: the step holds the note before it"},
    };
    return list;
}

const std::vector<PatternKeyHelp>& pattern_key_help() {
    static const std::vector<PatternKeyHelp> list = [] {
        std::vector<PatternKeyHelp> l(std::begin(kOtherKeys), std::end(kOtherKeys));
        for (const ToolKey& t : kToolKeys) l.push_back({t.ch, t.what});
        return l;
    }();
    return list;
}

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
