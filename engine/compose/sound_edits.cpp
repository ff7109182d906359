#include "engine/compose/sound_edits.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/compose/automation_player.h"
#include "engine/tables/param_table.h"

namespace SYNTH_NS {

namespace {

// Under the LFO the envelope's gain is the LFO's to move (the recovery rack skips it too).
bool moves_by_itself(INSTRUMENT& instrument, const ParamRow& row) {
    if (std::strcmp(row.field, "Enveloppe_Level") != 0) return false;
    for (const ParamRow* r : param_rows(instrument.kind_name))
        if (std::strcmp(r->field, "LFO") == 0) return r->get(instrument, 0) == 1.0f;
    return false;
}

void push(std::deque<SoundState>& stack, SoundState state) {
    stack.push_back(std::move(state));
    if (stack.size() > SoundEdits::kDepth) stack.pop_front();
}

}  // namespace

bool SoundState::same(const SoundState& other) const {
    if (values.size() != other.values.size()) return false;
    for (size_t i = 0; i < values.size(); ++i) {
        const float a = values[i], b = other.values[i];
        if (!std::isnan(a) && !std::isnan(b) && a != b) return false;
    }
    return true;
}

SoundState read_sound(INSTRUMENT& instrument) {
    SoundState state;
    for (const ParamRow* row : param_rows(instrument.kind_name)) {
        if (row->is_step()) continue;
        state.values.push_back(moves_by_itself(instrument, *row)
                                   ? std::numeric_limits<float>::quiet_NaN()
                                   : row->get(instrument, 0));
    }
    return state;
}

void write_sound(INSTRUMENT& instrument, const SoundState& state) {
    size_t n = 0;
    for (const ParamRow* row : param_rows(instrument.kind_name)) {
        if (row->is_step() || n >= state.values.size()) continue;
        const float v = state.values[n++];
        if (!std::isnan(v)) row->set(instrument, 0, v);
    }
}

void SoundEdits::tell_automation(INSTRUMENT& instrument, const SoundState& before) {
    size_t n = 0;
    for (const ParamRow* row : param_rows(instrument.kind_name)) {
        if (row->is_step() || n >= before.values.size()) continue;
        const float was = before.values[n++];
        if (!std::isnan(was) && row->get(instrument, 0) != was)
            automation::param_changed(instrument, *row, was);
    }
}

bool SoundEdits::settle(INSTRUMENT& instrument, const SoundState& before) {
    if (read_sound(instrument).same(before)) return false;
    History& h = histories_[&instrument];
    push(h.undo, before);
    h.redo.clear();
    return true;
}

void SoundEdits::begin(INSTRUMENT& instrument) {
    if (gestures_.count(&instrument) == 0) gestures_[&instrument] = read_sound(instrument);
}

bool SoundEdits::end(INSTRUMENT& instrument) {
    const auto g = gestures_.find(&instrument);
    if (g == gestures_.end()) return false;
    const SoundState before = g->second;
    gestures_.erase(g);
    return settle(instrument, before);
}

// The top of `from` is written back; what it replaced goes onto `to`.
bool SoundEdits::swap_top(INSTRUMENT& instrument, std::deque<SoundState>& from,
                          std::deque<SoundState>& to) {
    if (from.empty()) return false;
    const SoundState now = read_sound(instrument);
    push(to, now);
    write_sound(instrument, from.back());
    tell_automation(instrument, now);
    from.pop_back();
    return true;
}

bool SoundEdits::undo(INSTRUMENT& instrument) {
    History& h = histories_[&instrument];
    return swap_top(instrument, h.undo, h.redo);
}

bool SoundEdits::redo(INSTRUMENT& instrument) {
    History& h = histories_[&instrument];
    return swap_top(instrument, h.redo, h.undo);
}

SoundEdits& sound_edits() {
    static SoundEdits* edits = new SoundEdits;  // lives until exit
    return *edits;
}

}  // namespace SYNTH_NS
