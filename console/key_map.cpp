#include "console/key_map.h"

#include <cstdio>
#include <cstring>

#include "console/rack_dialogue.h"
#include "console/state_dialogue.h"

namespace console {

namespace {

using term::INSTRUMENT;
using term::OSC;
using term::TB303;
using term::TB808;

using Action = void (*)(Rack&, INSTRUMENT&);
struct Row {
    int key;
    Action act;
};

// One row calls one operation of the selected instrument, or of its voice.
#define ON(op) [](Rack&, INSTRUMENT& i) { i.op(); }
#define ON_808(op) [](Rack&, INSTRUMENT& i) { static_cast<TB808&>(i).op(); }
#define ON_303(op) [](Rack&, INSTRUMENT& i) { static_cast<TB303&>(i).op(); }
#define ON_OSC(op) [](Rack&, INSTRUMENT& i) { static_cast<OSC&>(i).op(); }

// The dialogues write on the screen themselves: what the pass buffered goes out first.
void load(Rack&, INSTRUMENT& i) { std::fflush(stdout); term::load_machine_state(&i); }
void save(Rack&, INSTRUMENT& i) { std::fflush(stdout); term::save_machine_state(&i); }
void load_rack(Rack& r, INSTRUMENT&) { std::fflush(stdout); load_rack_dialogue(r, stdin, stdout); }
void save_rack(Rack& r, INSTRUMENT&) { std::fflush(stdout); save_rack_dialogue(r, stdin, stdout); }

const Row kPrefixed[] = {
    {kF1, load},
    {kF2, save},
    {kF3, load_rack},
    {kF4, save_rack},
    {kF5, ON(set_DISTORT_PARAM_1_Raise)},
    {kF6, ON(set_DISTORT_PARAM_1_Lower)},
    {kF7, ON(set_DISTORT_PARAM_2_Raise)},
    {kF8, ON(set_DISTORT_PARAM_2_Lower)},
};

const Row kEveryKind[] = {
    {'\t', [](Rack& r, INSTRUMENT&) { r.selector += 1; }},
    {'x', [](Rack& r, INSTRUMENT&) { r.running = false; }},
    {'+', ON(set_Filter_HiCutOff_Raise)},
    {'-', ON(set_Filter_HiCutOff_Lower)},
    {'b', ON(set_Volume_Raise)},
    {'n', ON(set_Volume_Lower)},
    {'/', ON(set_Filter_Level_Raise)},
    {'*', ON(set_Filter_Level_Lower)},
    {'c', ON(set_Enveloppe_Level_Lower)},
    {'v', ON(set_Enveloppe_Level_Raise)},
    {'j', ON(set_Distort_Level_Lower)},
    {'k', ON(set_Distort_Level_Raise)},
    {':', ON(set_Distort_Toggle)},
    {'.', ON(set_Filter_Toggle)},
    {'0', ON(set_Power_Toggle)},
    {'3', ON(set_Enveloppe_Toggle)},
};

const Row kTb808[] = {
    {'9', ON_808(set_DRUM_FACTOR_1_Lower)}, {'6', ON_808(set_DRUM_FACTOR_1_Raise)},
    {'8', ON_808(set_DRUM_FACTOR_2_Lower)}, {'5', ON_808(set_DRUM_FACTOR_2_Raise)},
    {'7', ON_808(set_DRUM_FACTOR_3_Lower)}, {'4', ON_808(set_DRUM_FACTOR_3_Raise)},
    {'1', ON_808(set_DRUM_FACTOR_4_Lower)}, {'2', ON_808(set_DRUM_FACTOR_4_Raise)},
};

const Row kTb303[] = {
    {'9', ON_303(set_PARAM_1_Raise)}, {'6', ON_303(set_PARAM_1_Lower)},
    {'8', ON_303(set_PARAM_2_Raise)}, {'5', ON_303(set_PARAM_2_Lower)},
};

const Row kOsc[] = {
    {'9', ON_OSC(set_OSC1_FACTOR_Raise)}, {'6', ON_OSC(set_OSC1_FACTOR_Lower)},
    {'8', ON_OSC(set_OSC2_FACTOR_Raise)}, {'5', ON_OSC(set_OSC2_FACTOR_Lower)},
    {'7', ON_OSC(set_OSC3_FACTOR_Raise)}, {'4', ON_OSC(set_OSC3_FACTOR_Lower)},
    {'f', ON_OSC(set_OSC1_OFFSET_Raise)}, {'F', ON_OSC(set_OSC1_OFFSET_Lower)},
    {'g', ON_OSC(set_OSC2_OFFSET_Raise)}, {'G', ON_OSC(set_OSC2_OFFSET_Lower)},
    {'h', ON_OSC(set_OSC3_OFFSET_Raise)}, {'H', ON_OSC(set_OSC3_OFFSET_Lower)},
    {'q', ON_OSC(set_OSC1_Toggle)},       {'s', ON_OSC(set_OSC2_Toggle)},
    {'d', ON_OSC(set_OSC3_Toggle)},
};

// "l" / "m": one beat per minute up or down, no limit; every step length follows.
void change_tempo(Rack& r, int delta) {
    term::BPM = term::BPM + delta;
    for (INSTRUMENT* i : r.list) i->recalculate_NoteDur();
}
const Row kTempo[] = {
    {'l', [](Rack& r, INSTRUMENT&) { change_tempo(r, 1); }},
    {'m', [](Rack& r, INSTRUMENT&) { change_tempo(r, -1); }},
};
#undef ON
#undef ON_808
#undef ON_303
#undef ON_OSC

template <size_t N>
void run_rows(const Row (&rows)[N], int key, Rack& rack, INSTRUMENT& selected) {
    for (const Row& row : rows)
        if (row.key == key) row.act(rack, selected);
}

// Step keys: the n-th key of `keys` edits step n of the selected voice's pattern.
int step_of(const char* keys, int key) {
    const char* at = key != 0 ? std::strchr(keys, key) : nullptr;
    return at != nullptr ? static_cast<int>(at - keys) : -1;
}

void tb808_keys(Rack& rack, INSTRUMENT& selected, int key) {
    run_rows(kTb808, key, rack, selected);
    const int step = step_of("azertyui", key);
    if (step >= 0) static_cast<TB808&>(selected).toggle_cell(step);  // hit <-> rest
}

// Notes move by 1 Hz per key, not by a semitone.
void note_keys(term::sreal* notes, const char* up, const char* down, int key) {
    const int raise = step_of(up, key);
    if (raise >= 0) notes[raise] = notes[raise] + 1.0f;
    const int lower = step_of(down, key);
    if (lower >= 0) notes[lower] = notes[lower] - 1.0f;
}

void kind_keys(Rack& rack, INSTRUMENT& selected, int key) {
    const char* kind = selected.kind_name;
    if (std::strcmp(kind, "TB808") != 0) {
        if (std::strcmp(kind, "TB303") == 0) {
            run_rows(kTb303, key, rack, selected);
            note_keys(static_cast<TB303&>(selected).Notes, "azertyuiqsdfghjk", "AZERTYUIQSDFGHJK",
                      key);
        } else if (std::strcmp(kind, "OSC") == 0) {
            run_rows(kOsc, key, rack, selected);
            note_keys(static_cast<OSC&>(selected).Notes, "azertyui", "AZERTYUI", key);
        }
    }
    if (std::strcmp(kind, "TB808") == 0) tb808_keys(rack, selected, key);
}

}  // namespace

void apply_key(Rack& rack, INSTRUMENT& selected, const Key& key) {
    if (key.kind == Key::Prefixed) {
        run_rows(kPrefixed, key.code, rack, selected);
        return;  // the 0 byte matches nothing else
    }
    if (key.kind != Key::Plain) return;
    run_rows(kEveryKind, key.code, rack, selected);
    kind_keys(rack, selected, key.code);
    run_rows(kTempo, key.code, rack, selected);
}

}  // namespace console
