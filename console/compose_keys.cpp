#include "console/compose_keys.h"

#include <algorithm>
#include <string>

#include "console/message_line.h"
#include "engine/compose/note_names.h"
#include "rack/automation_keys.h"
#include "rack/pattern_keys.h"

namespace console {

namespace {

using term::INSTRUMENT;
bool note_mode_on = false;

// Tools whose effect may not show: a copy, an undo with nothing to undo, a paste the
// pattern does not take.
void confirm_tool(const std::string& who, int ch, bool could_undo, const synth::PatternClip& clip,
                  const synth::Pattern& now) {
    if (ch == 'C')
        show_message("Pattern of " + who + " copied: V pastes it over a pattern playing");
    if (ch == 'B' && !could_undo) show_message("Nothing to undo on " + who);
    if (ch == 'V' && !clip.full) show_message("Nothing to paste: C copies a pattern first");
    if (ch == 'V' && clip.full && clip.pattern.hits != now.hits)
        show_message(std::string("Not pasted: the copied pattern holds ") +
                     (clip.pattern.hits ? "drum hits" : "notes") + " and " + who +
                     (now.hits ? " plays drum hits" : " plays notes"));
}

}  // namespace

bool note_mode() { return note_mode_on; }

KeyHelps compose_key_help() {
    KeyHelps list{{"o", "note mode on / off: the step keys move a semitone instead of 1 Hz"}};
    for (const term::PatternKeyHelp& k : term::pattern_key_help())
        list.push_back({std::string(1, static_cast<char>(k.ch)), k.what});
    return list;
}

KeyHelps automation_key_helps() {
    KeyHelps list;
    for (const term::AutomationKeyHelp& k : term::automation_key_help())
        list.push_back({k.keys, k.what});
    return list;
}

bool automation_key(INSTRUMENT& selected, const Key& key) {
    if (key.kind != Key::Plain) return false;
    std::string said;
    if (!term::apply_automation_key(selected, key.code, &said)) return false;
    show_message(said);
    return true;
}

bool compose_key(INSTRUMENT& selected, const Key& key) {
    if (key.kind != Key::Plain) return false;
    if (key.code == 'o') return note_mode_on = !note_mode_on, true;
    const std::string who =
        std::string(selected.kind_name) + "-" + std::to_string(selected.id.get());
    term::PatternEdits& edits = term::pattern_edits();
    const bool could_undo = edits.history(selected).undo_row() >= 0;
    const synth::PatternClip clip = edits.clip;
    if (!term::apply_pattern_key(selected, key.code)) return false;
    confirm_tool(who, key.code, could_undo, clip, term::read_pattern(selected));
    return true;
}

// The pattern line starts "TB303-1 16: " and gives each step four columns: the names
// start in the same column, each in the four columns of its step.
void print_note_names(INSTRUMENT& instrument, FILE* out) {
    const synth::Pattern p = term::read_pattern(instrument);
    if (p.size == 0 || p.hits) return;
    const int lead = std::snprintf(nullptr, 0, "%s-%1d %2d:", instrument.kind_name,
                                   instrument.id.get(), instrument.Pattern_Size.get());
    std::fprintf(out, "%*s", lead, "NOTES:");
    const int shown = std::clamp(instrument.Pattern_Size.get(), 0, synth::kPatternSteps);
    for (int s = 0; s < shown; ++s)
        std::fprintf(out, " %-3s", synth::step_name(p.cells[s]).c_str());
    std::fputs("\r\n", out);
}

void print_compose_line(FILE* out) {
    const synth::GeneratorSettings& g = term::pattern_edits().generator;
    std::fprintf(out, "NOTE MODE [%s]  GENERATOR %s %s DENSITY %d%% SEED %u\n",
                 note_mode_on ? "*" : " ", synth::pitch_class_name(g.root),
                 synth::scale_name(g.scale), g.density, g.seed);
}

}  // namespace console
