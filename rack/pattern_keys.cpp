#include "rack/pattern_keys.h"

#include <algorithm>
#include <iterator>

#include "engine/compose/sound_edits.h"
#include "engine/compose/step_attrs.h"
#include "engine/tables/param_table.h"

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

int page = 0;                    // the step keys' page (interface thread)
constexpr int kKeyLengths = 32;  // the lengths a key steps through, before the whole bank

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

int step_key_page() { return page; }

const std::vector<StepKeyHelp>& step_key_help() {
    static const std::vector<StepKeyHelp> list = {
        {StepKey::Longer, "pattern a step longer (1-32, then 255)"},
        {StepKey::Shorter, "pattern a step shorter"},
        {StepKey::NextPage, "step keys: the next page of steps (9-16, 17-24 ...)"},
        {StepKey::PreviousPage, "step keys: the previous page of steps"},
    };
    return list;
}

bool apply_step_key(INSTRUMENT& instrument, StepKey key) {
    const int keys = step_keys_of(instrument);
    const int pages = keys > 0 ? (instrument.pattern_length() + keys - 1) / keys : 1;
    switch (key) {
        case StepKey::Longer:
            instrument.set_pattern_length(longer_pattern(instrument.pattern_length()));
            break;
        case StepKey::Shorter:
            instrument.set_pattern_length(shorter_pattern(instrument.pattern_length()));
            break;
        case StepKey::NextPage:
            page = pages > 1 ? (page % pages + 1) % pages : 0;
            break;
        case StepKey::PreviousPage:
            page = pages > 1 ? (page % pages + pages - 1) % pages : 0;
            break;
    }
    return true;
}

// The step keys of the instrument's kind: its step row's count (8 for a drum).
int step_keys_of(const INSTRUMENT& instrument) {
    for (const ParamRow* row : kind_param_rows(instrument))
        if (row->is_step()) return row->count;
    return 0;
}

int step_key_offset(const INSTRUMENT& instrument, int keys) {
    if (keys <= 0) return 0;
    const int pages = (instrument.pattern_length() + keys - 1) / keys;
    return pages > 0 ? (page % pages) * keys : 0;
}

int longer_pattern(int steps) {
    return steps < kKeyLengths ? std::max(steps + 1, 1) : synth::kPatternSteps;
}
int shorter_pattern(int steps) {
    return steps > kKeyLengths ? kKeyLengths : std::max(steps - 1, 1);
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
