#include "console/compose_keys.h"

#include <algorithm>
#include <string>

#include "console/key_map.h"
#include "console/message_line.h"
#include "engine/compose/note_names.h"
#include "engine/voices/drum_velocity.h"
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

// The editing keys of the pattern's length and the step keys' page.
struct StepKeyCode {
    int code;
    term::StepKey key;
} constexpr kStepKeys[] = {{kInsert, term::StepKey::Longer},
                           {kDelete, term::StepKey::Shorter},
                           {kPageDown, term::StepKey::NextPage},
                           {kPageUp, term::StepKey::PreviousPage}};

// The length and the step keys' page, which the status shows only in part.
void confirm_steps(const std::string& who, term::StepKey key, const INSTRUMENT& selected) {
    if (key == term::StepKey::Longer || key == term::StepKey::Shorter) {
        show_message(who + ": the pattern is " + std::to_string(selected.pattern_length()) +
                     " steps long");
    } else {
        const int keys = term::step_keys_of(selected);
        const int first = term::step_key_offset(selected, keys) + 1;
        show_message("Step keys on " + who + ": steps " + std::to_string(first) + "-" +
                     std::to_string(first + keys - 1));
    }
}

}  // namespace

bool note_mode() { return note_mode_on; }

KeyHelps compose_key_help() {
    KeyHelps list{{"o", "note mode on / off: the step keys move a semitone instead of 1 Hz"}};
    for (const term::PatternKeyHelp& k : term::pattern_key_help())
        list.push_back({std::string(1, static_cast<char>(k.ch)), k.what});
    for (const term::StepKeyHelp& h : term::step_key_help())
        for (const StepKeyCode& k : kStepKeys)
            if (k.key == h.key) list.push_back({key_name(Key{Key::Prefixed, k.code}), h.what});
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
    const std::string who =
        std::string(selected.kind_name) + "-" + std::to_string(selected.id.get());
    if (key.kind == Key::Prefixed)
        for (const StepKeyCode& k : kStepKeys)
            if (k.code == key.code) {
                term::apply_step_key(selected, k.key);
                confirm_steps(who, k.key, selected);
                return true;
            }
    if (key.kind != Key::Plain) return false;
    if (key.code == 'o') return note_mode_on = !note_mode_on, true;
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

// Under a drum whose steps have velocities or whose noise is mixed in: a character per
// step under its hit (drum_velocity.h), then the noise. Nothing for a plain kick, so its
// status stays as it has always been.
void print_drum_line(INSTRUMENT& instrument, FILE* out) {
    auto* drum = dynamic_cast<term::TB808*>(&instrument);
    if (drum == nullptr) return;
    const int shown = std::clamp(instrument.Pattern_Size.get(), 0, synth::kPatternSteps);
    bool any = drum->DRUM_NOISE != 0.0f;
    for (int s = 0; s < shown && !any; ++s) any = drum->velocity(s) != synth::kVelocityNormal;
    if (!any) return;
    const int lead = std::snprintf(nullptr, 0, "%s-%1d %2d:", instrument.kind_name,
                                   instrument.id.get(), instrument.Pattern_Size.get());
    std::fprintf(out, "%*s ", lead, "VELO:");
    for (int s = 0; s < shown; ++s) std::fputc(synth::velocity_char(drum->velocity(s)), out);
    std::fprintf(out, "  NOISE [%4.2f] DECAY [%6.4f]\r\n", drum->DRUM_NOISE.get(),
                 drum->DRUM_NOISE_DECAY.get());
}

void print_compose_line(FILE* out) {
    const synth::GeneratorSettings& g = term::pattern_edits().generator;
    std::fprintf(out,
                 "NOTE MODE [%s]  GENERATOR %s %s DENSITY %d%% SEED %u ACCENTS %d%% SLIDES %d%%",
                 note_mode_on ? "*" : " ", synth::pitch_class_name(g.root),
                 synth::scale_name(g.scale), g.density, g.seed, g.accents, g.slides);
    // The step keys' page, once it is turned from the first (PageDown).
    if (term::step_key_page() > 0)
        std::fprintf(out, "  STEP KEYS PAGE %d", term::step_key_page() + 1);
    std::fputs("\n", out);
}

}  // namespace console
