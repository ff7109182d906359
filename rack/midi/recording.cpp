#include "rack/midi/recording.h"

#include <map>

#include "engine/compose/note_names.h"
#include "engine/compose/pattern_edits.h"
#include "engine/compose/step_record.h"
#include "engine/tables/param_table.h"
#include "engine/voices/spsc_queue.h"

namespace SYNTH_NS {

namespace {

// What the rendering thread saw: a note (or rest) for instrument `id`, at `step` of the
// playing pattern, or at the step entry point when `step` is kEntry.
struct Captured {
    int32_t id;
    int32_t step;
    int32_t note;  // MIDI note, or kRest
};
constexpr int32_t kEntry = -1;
constexpr int32_t kRest = -1;

// A keyboard played fast gives a few notes per pass of the interface: 256 is ample.
synth::SpscQueue<Captured, 256> captured;

// Step entry of each instrument, by id (interface thread only). Arming, whichever thread
// did it, starts the entry at the pattern's first step: `armed` is what this thread saw last.
struct Entry {
    synth::StepEntry at;
    bool armed = false;
};

synth::StepEntry& entry_of(const INSTRUMENT& instrument) {
    static std::map<int, Entry> entries;
    Entry& e = entries[instrument.id];
    const bool armed = instrument.Record_Armed == 1;
    if (armed && !e.armed) e.at.go_to(0);
    e.armed = armed;
    return e.at;
}

void set_armed_from_cc(INSTRUMENT& instrument, int, float on) {
    instrument.Record_Armed = on >= 0.5f ? 1 : 0;
}

const CcRow kRecordRows[] = {
    {89, 1, "record arm", CcMode::Switch, 0.0f, 1.0f, &set_armed_from_cc},
};

// The instrument's pattern cells, as the keys and knobs edit them.
const ParamRow* step_row(const INSTRUMENT& instrument) {
    for (const ParamRow* row : kind_param_rows(instrument))
        if (row->is_step()) return row;
    return nullptr;
}

INSTRUMENT* find_id(const std::vector<INSTRUMENT*>& list, int id) {
    for (INSTRUMENT* i : list)
        if (i->id == id) return i;
    return nullptr;
}

// A drum step takes a hit for any note; a melodic step the note's pitch, 0 Hz for a rest.
void write_step(INSTRUMENT& instrument, int step, int note) {
    const ParamRow* row = step_row(instrument);
    if (row == nullptr) return;
    float value;
    if (row->type == ParamType::StepHit) {
        value = note == kRest ? 0.0f : 1.0f;
    } else {
        value = note == kRest ? 0.0f : synth::note_hz(note);
    }
    // Each recorded note is one edit: undo takes it back alone.
    pattern_edits().edit(instrument, [&] { row->set(instrument, step, value); });
}

void write_captured(INSTRUMENT& instrument, const Captured& c) {
    const int step = c.step == kEntry ? entry_of(instrument).take(instrument.Pattern_Size) : c.step;
    write_step(instrument, step, c.note);
}

}  // namespace

bool record_armed(const INSTRUMENT& instrument) { return instrument.Record_Armed == 1; }

void set_record_armed(INSTRUMENT& instrument, bool armed) {
    instrument.Record_Armed = armed ? 1 : 0;
}

void toggle_record_armed(INSTRUMENT& instrument) {
    set_record_armed(instrument, !record_armed(instrument));
}

const CcTable& record_cc_table() {
    static const CcTable table{nullptr, kRecordRows, sizeof kRecordRows / sizeof kRecordRows[0]};
    return table;
}

bool capture_note(const INSTRUMENT& instrument, int note, bool playing, float step_frames) {
    const int step = playing ? synth::nearest_step(instrument.Step, instrument.Step_Sample,
                                                   step_frames, instrument.Pattern_Size)
                             : kEntry;
    return captured.push(Captured{instrument.id, step, note});
}

bool capture_rest(const INSTRUMENT& instrument) {
    return captured.push(Captured{instrument.id, kEntry, kRest});
}

bool apply_captured(const std::vector<INSTRUMENT*>& list) {
    for (const INSTRUMENT* instrument : list) entry_of(*instrument);  // arming seen before any note
    bool changed = false;
    Captured c{};
    while (captured.pop(c)) {
        INSTRUMENT* instrument = find_id(list, c.id);
        if (instrument == nullptr) continue;
        write_captured(*instrument, c);
        changed = true;
    }
    return changed;
}

void enter_rest(INSTRUMENT& instrument) {
    write_captured(instrument, Captured{instrument.id, kEntry, kRest});
}

void enter_note(INSTRUMENT& instrument, int note) {
    write_captured(instrument, Captured{instrument.id, kEntry, note});
}

int entry_step(const INSTRUMENT& instrument) { return entry_of(instrument).step(); }

void set_entry_step(INSTRUMENT& instrument, int step) { entry_of(instrument).go_to(step); }

}  // namespace SYNTH_NS
