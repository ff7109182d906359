#include "console/key_map.h"

#include <cstdio>
#include <cstring>

#include "console/arm_keys.h"
#include "console/compose_keys.h"
#include "console/gesture_keys.h"
#include "console/key_reference.h"
#include "console/rack_dialogue.h"
#include "console/record_keys.h"
#include "console/song_keys.h"
#include "console/state_dialogue.h"
#include "console/tracker_keys.h"
#include "engine/compose/note_names.h"
#include "engine/compose/pattern_edits.h"
#include "engine/compose/sound_edits.h"
#include "engine/tables/param_table.h"
#include "engine/transport/play_state.h"
#include "engine/transport/tempo_owner.h"
#include "engine/voices/drum_velocity.h"
#include "rack/link/session.h"
#include "rack/mix_keys.h"
#include "rack/mix_level.h"
#include "rack/pattern_keys.h"
#include "storage/recovery.h"

namespace console {

namespace {

using term::INSTRUMENT;
using term::ParamRow;
using term::ParamType;

using Action = void (*)(Rack&, INSTRUMENT&);
struct Row {
    int key;
    Action act;
    const char* what;  // for the key reference
};

// The dialogues write on the screen themselves: what the pass buffered goes out first.
void load(Rack&, INSTRUMENT& i) {
    std::fflush(stdout);
    term::load_machine_state(&i);
}
void save(Rack&, INSTRUMENT& i) {
    std::fflush(stdout);
    term::save_machine_state(&i);
}
void load_rack(Rack& r, INSTRUMENT&) {
    std::fflush(stdout);
    load_rack_dialogue(r, stdin, stdout);
}
void save_rack(Rack& r, INSTRUMENT&) {
    std::fflush(stdout);
    save_rack_dialogue(r, stdin, stdout);
}

const Row kPrefixed[] = {
    {kF1, load, "load the selected instrument's state (.sta)"},
    {kF2, save, "save the selected instrument's state (.sta)"},
    {kF3, load_rack, "load a rack: every instrument and the tempo (.rack)"},
    {kF4, save_rack, "save the rack (.rack)"},
    {kF9, [](Rack&, INSTRUMENT&) { record_key(); }, "start / stop recording what is heard (WAV)"},
    {kF10, [](Rack& r, INSTRUMENT&) { midi_key(r.list); }, "write the rack's lines to a MIDI file"},
};

// "x" with changes unsaved asks once (the pass shows where they are kept, written to
// disk first); the second quits. With nothing unsaved it quits at once.
void quit_key(Rack& r) {
    if (r.keeper == nullptr || r.quit_asked || !r.keeper->unsaved()) {
        r.running = false;
        return;
    }
    r.keeper->keep_now();
    r.quit_asked = true;
}

const Row kSelection[] = {
    {'\t', [](Rack& r, INSTRUMENT&) { r.selector += 1; }, "select the next instrument"},
    {'x', [](Rack& r, INSTRUMENT&) { quit_key(r); },
     "quit (with unsaved changes: asks once, x again quits)"},
};

// "l" / "m": one beat per minute up or down, within 20 .. 300; every step length follows. The
// audio thread, tempo's one writer, applies the change before its next block.
const Row kTempo[] = {
    {'l', [](Rack&, INSTRUMENT&) { term::request_tempo_change(1); }, "tempo up 1 BPM"},
    {'m', [](Rack&, INSTRUMENT&) { term::request_tempo_change(-1); }, "tempo down 1 BPM"},
};

// "`": the rack's swing to the next amount of its round (rack/mix_keys.h); every
// instrument plays the larger of it and its own.
const Row kSwing[] = {
    {term::kRackSwingKey, [](Rack&, INSTRUMENT&) { term::rack_swing_key(term::kRackSwingKey); },
     "rack swing: 50-54-58-62-66-71-75 %"},
};

// "=": joins or leaves the Ableton Link session (rack/link/session.h).
const Row kLink[] = {
    {'=', [](Rack&, INSTRUMENT&) { link_sync::toggle(); }, "join / leave the Ableton Link session"},
};

// "p": stop while playing, play (every pattern from step 0) while stopped, whoever
// stopped it. The audio thread, the play state's one writer, acts before its next block.
const Row kTransport[] = {
    {'p', [](Rack&, INSTRUMENT&) { term::request_play_toggle(); },
     "stop / play the rack (from step 1)"},
};

// "{" / "}": the master level a decibel down / up (rack/mix_level.h), heard from the
// next chunk of the mix.
const Row kMaster[] = {
    {'{', [](Rack&, INSTRUMENT&) { mix_level::lower(); }, "master level down 1 dB"},
    {'}', [](Rack&, INSTRUMENT&) { mix_level::raise(); }, "master level up 1 dB"},
};

template <size_t N>
void run_rows(const Row (&rows)[N], int key, Rack& rack, INSTRUMENT& selected) {
    for (const Row& row : rows)
        if (row.key == key) row.act(rack, selected);
}

// A parameter's key as the table names it: one character, or "F5" .. "F8", "F11", "F12".
bool is_key(const char* name, const Key& key) {
    if (name[0] == '\0') return false;
    if (name[1] == '\0')
        return key.kind == Key::Plain && key.code == static_cast<unsigned char>(name[0]);
    static const struct {
        const char* name;
        int code;
    } kFunctionKeys[] = {{"F5", kF5}, {"F6", kF6},   {"F7", kF7},
                         {"F8", kF8}, {"F11", kF11}, {"F12", kF12}};
    for (const auto& f : kFunctionKeys)
        if (std::strcmp(name, f.name) == 0) return key.kind == Key::Prefixed && key.code == f.code;
    return false;
}

// Step keys: the n-th key of `keys` edits step n of the selected voice's pattern.
int step_of(const char* keys, const Key& key) {
    if (key.kind != Key::Plain || key.code == 0) return -1;
    const char* at = std::strchr(keys, key.code);
    return at != nullptr ? static_cast<int>(at - keys) : -1;
}

// A step key's step on the page of steps the keys are on (PageDown), within the cells held.
int paged(int n, int offset) {
    return n >= 0 && n + offset < synth::kPatternSteps ? n + offset : -1;
}

// Notes move by the row's step (1 Hz) per key, or in note mode by a semitone; a hit key
// switches its step between hit and rest, its shifted key steps the velocity round.
void step_keys(const ParamRow& row, INSTRUMENT& selected, const Key& key) {
    const int offset = term::step_key_offset(selected, row.count);
    const int up = paged(step_of(row.raise_keys, key), offset);
    const int down = paged(step_of(row.lower_keys, key), offset);
    if (row.type == ParamType::StepHit) {
        if (up >= 0) row.set(selected, up, row.get(selected, up) == 1.0f ? 0.0f : 1.0f);
        if (auto* drum = dynamic_cast<term::TB808*>(&selected); drum != nullptr && down >= 0)
            drum->velocity(down) = synth::next_velocity(drum->velocity(down));
        return;
    }
    if (note_mode()) {
        if (up >= 0) row.set(selected, up, synth::semitone_up(row.get(selected, up)));
        if (down >= 0) row.set(selected, down, synth::semitone_down(row.get(selected, down)));
        return;
    }
    if (up >= 0) row.set(selected, up, row.get(selected, up) + row.step);
    if (down >= 0) row.set(selected, down, row.get(selected, down) - row.step);
}

void param_keys(const term::ParamRows& rows, INSTRUMENT& selected, const Key& key) {
    for (const ParamRow* row : rows) {
        if (row->is_step()) {
            step_keys(*row, selected, key);
            continue;
        }
        if (is_key(row->raise_keys, key)) row->raise(selected);
        if (row->lower != nullptr && is_key(row->lower_keys, key)) row->lower(selected);
    }
}

void spec_keys(Rack& rack, INSTRUMENT& selected, const Key& key) {
    if (key.kind == Key::Prefixed) {
        run_rows(kPrefixed, key.code, rack, selected);
        param_keys(term::common_param_rows(), selected, key);
        return;  // the 0 byte matches nothing else
    }
    if (key.kind != Key::Plain) return;
    run_rows(kSelection, key.code, rack, selected);
    param_keys(term::common_param_rows(), selected, key);
    param_keys(term::kind_param_rows(selected.kind_name), selected, key);
    run_rows(kTempo, key.code, rack, selected);
    run_rows(kSwing, key.code, rack, selected);
    run_rows(kLink, key.code, rack, selected);
    run_rows(kTransport, key.code, rack, selected);
    run_rows(kMaster, key.code, rack, selected);
}

template <size_t N>
void help_rows(const Row (&rows)[N], Key::Kind kind, KeyHelps* out) {
    for (const Row& row : rows) out->push_back({key_name(Key{kind, row.key}), row.what});
}

}  // namespace

std::string key_name(const Key& key) {
    static const struct {
        int code;
        const char* name;
    } kFunctionKeys[] = {
        {kF1, "F1"},         {kF2, "F2"},         {kF3, "F3"},         {kF4, "F4"},
        {kF5, "F5"},         {kF6, "F6"},         {kF7, "F7"},         {kF8, "F8"},
        {kF9, "F9"},         {kF10, "F10"},       {kF11, "F11"},       {kF12, "F12"},
        {kInsert, "Insert"}, {kDelete, "Delete"}, {kPageUp, "PageUp"}, {kPageDown, "PageDown"}};
    if (key.kind == Key::Prefixed) {
        for (const auto& f : kFunctionKeys)
            if (f.code == key.code) return f.name;
        return "0 " + std::string(1, static_cast<char>(key.code));
    }
    if (key.code == '\t') return "Tab";
    if (key.code == ' ') return "space";
    return std::string(1, static_cast<char>(key.code));
}

KeyHelps map_key_help() {
    KeyHelps list;
    help_rows(kSelection, Key::Plain, &list);
    help_rows(kTransport, Key::Plain, &list);
    help_rows(kTempo, Key::Plain, &list);
    help_rows(kSwing, Key::Plain, &list);
    help_rows(kLink, Key::Plain, &list);
    help_rows(kMaster, Key::Plain, &list);
    help_rows(kPrefixed, Key::Prefixed, &list);
    return list;
}

// Whatever a key does to the selected instrument's pattern (a step key, a state file
// loaded) can be undone.
void apply_key(Rack& rack, INSTRUMENT& selected, const Key& key) {
    if (reference_key(key)) return;
    // While notes are being written, ' is the entry step's accent; otherwise the bank's
    // next pattern (the bank keys come first, with the song page's).
    if (tracker_entry() && gesture_key(selected, key)) return;
    if (song_key(rack, selected, key)) return;  // the song's own edits can be undone on the page
    if (automation_key(selected, key)) return;
    if (tracker_key(selected, key)) return;  // a note entered is an edit of its own
    if (gesture_key(selected, key)) return;  // so is each step attribute switched
    if (compose_key(selected, key)) return;
    if (arm_key(selected, key)) return;  // a rest entered is an edit of its own
    term::sound_edits().edit(selected, [&] {
        term::pattern_edits().edit(selected, [&] { spec_keys(rack, selected, key); });
    });
}

}  // namespace console
