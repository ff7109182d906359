#include "engine/compose/pattern_edits.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/tables/kinds.h"

namespace SYNTH_NS {

namespace {

// Calls f(cell) on the `row` bank row's cell `step` of the instrument's step cells, as a
// float (hits converted); false if the instrument has no pattern.
template <typename F>
bool with_cells(INSTRUMENT& instrument, int row, bool* hits, F f) {
    const KindDescriptor* kind = kind_of(instrument);
    if (kind == nullptr) return false;
    const int r = kind->patterns > 1 ? synth::pattern_index(row) : 0;
    *hits = kind->hits != nullptr;
    if (sint* cells = *hits ? kind->hits(instrument, r) : nullptr) return f(cells), true;
    sreal* cells = kind->pitches(instrument, r);
    return f(cells), true;
}

// The velocity cells of bank row `row` of a drum; null for any other voice.
sint* velocity_cells(INSTRUMENT& instrument, int row) {
    TB808* drum = dynamic_cast<TB808*>(&instrument);
    if (drum == nullptr) return nullptr;
#if SYNTH_DESK
    return drum->Velocities[synth::pattern_index(row)];
#else
    (void)row;
    return drum->Velocities[0];
#endif
}

// The step attribute cells of the `row` bank row; null if the kind has none.
sint* attr_cells(INSTRUMENT& instrument, int row) {
    const KindDescriptor* kind = kind_of(instrument);
    if (kind == nullptr || kind->attrs == nullptr) return nullptr;
    return kind->attrs(instrument, kind->patterns > 1 ? synth::pattern_index(row) : 0);
}

// The pattern playing: a bank's current row.
int playing_row(const INSTRUMENT& instrument) {
#if SYNTH_DESK
    const KindDescriptor* kind = kind_of(instrument);
    if (kind != nullptr && kind->patterns > 1) return synth::pattern_index(instrument.Pattern);
#endif
    (void)instrument;
    return 0;
}

}  // namespace

synth::Pattern read_pattern(INSTRUMENT& instrument) {
    return read_pattern(instrument, playing_row(instrument));
}

synth::Pattern read_pattern(INSTRUMENT& instrument, int row) {
    synth::Pattern p;
    p.row = synth::pattern_index(row);
    const bool any = with_cells(instrument, row, &p.hits, [&p](auto& cells) {
        for (int s = 0; s < synth::kPatternSteps; ++s)
            p.cells[s] = static_cast<float>(cells[s].get());
    });
    p.size = any ? instrument.length_of(row) : 0;
    if (const sint* v = velocity_cells(instrument, row))
        for (int s = 0; s < synth::kPatternSteps; ++s) p.velocities[s] = v[s].get();
    if (const sint* attrs = attr_cells(instrument, row)) {
        p.has_attrs = true;
        for (int s = 0; s < synth::kPatternSteps; ++s) p.attrs[s] = attrs[s].get();
    }
    return p;
}

void write_pattern(INSTRUMENT& instrument, const synth::Pattern& p) {
    bool hits = false;
    with_cells(instrument, p.row, &hits, [&p](auto& cells) {
        using Cell = decltype(cells[0].get());
        for (int s = 0; s < synth::kPatternSteps; ++s) {
            Cell v;
            if constexpr (std::is_integral_v<Cell>)
                v = static_cast<Cell>(std::lrint(p.cells[s]));
            else
                v = p.cells[s];
            if (cells[s].get() != v) cells[s] = v;  // untouched cells are not written at all
        }
    });
    if (sint* v = velocity_cells(instrument, p.row))
        for (int s = 0; s < synth::kPatternSteps; ++s)
            if (v[s].get() != p.velocities[s]) v[s] = p.velocities[s];
    if (sint* attrs = attr_cells(instrument, p.row))
        for (int s = 0; s < synth::kPatternSteps; ++s)
            if (attrs[s].get() != p.attrs[s]) attrs[s] = p.attrs[s];
}

bool PatternEdits::settle(INSTRUMENT& instrument, const synth::Pattern& before) {
    saw(instrument);
    if (before.size == 0 || read_pattern(instrument, before.row).same_cells(before)) return false;
    history(instrument).record(before);
    return true;
}

void PatternEdits::saw(INSTRUMENT& instrument) {
    seen_[&instrument] = Seen{read_pattern(instrument), false};
}

bool PatternEdits::look(INSTRUMENT& instrument) {
    if (gestures_.count(&instrument) != 0) return false;  // the gesture's end records it
    const synth::Pattern now = read_pattern(instrument);
    if (now.size == 0) return false;
    const auto at = seen_.find(&instrument);
    if (at == seen_.end() || at->second.pattern.row != now.row) {  // first look, or another pattern
        seen_[&instrument] = Seen{now, false};
        return false;
    }
    Seen& seen = at->second;
    if (now.same_cells(seen.pattern)) {
        seen.changing = false;
        return false;
    }
    if (!seen.changing) history(instrument).record(seen.pattern);
    seen = Seen{now, true};
    return true;
}

void PatternEdits::begin(INSTRUMENT& instrument) {
    gestures_.emplace(&instrument, read_pattern(instrument));
}

bool PatternEdits::end(INSTRUMENT& instrument) {
    const auto at = gestures_.find(&instrument);
    if (at == gestures_.end()) return false;
    const synth::Pattern before = at->second;
    gestures_.erase(at);
    return settle(instrument, before);  // and the gesture's result is seen
}

// The edit that follows is not an outside change: the next look takes it as it finds it.
void PatternEdits::record(INSTRUMENT& instrument) {
    const synth::Pattern before = read_pattern(instrument);
    if (before.size > 0) history(instrument).record(before);
    seen_.erase(&instrument);
}

bool PatternEdits::undo(INSTRUMENT& instrument) {
    synth::PatternHistory& h = history(instrument);
    if (h.undo_row() < 0) return false;
    synth::Pattern now = read_pattern(instrument, h.undo_row());
    if (!h.undo(now)) return false;
    write_pattern(instrument, now);
    saw(instrument);
    return true;
}

bool PatternEdits::redo(INSTRUMENT& instrument) {
    synth::PatternHistory& h = history(instrument);
    if (h.redo_row() < 0) return false;
    synth::Pattern now = read_pattern(instrument, h.redo_row());
    if (!h.redo(now)) return false;
    write_pattern(instrument, now);
    saw(instrument);
    return true;
}

bool PatternEdits::apply_tool(synth::Pattern& p, PatternTool tool) {
    switch (tool) {
        case PatternTool::Copy:
            synth::copy_pattern(p, clip);
            return false;
        case PatternTool::Paste:
            return synth::paste_pattern(clip, p);
        case PatternTool::Clear:
            return synth::clear_pattern(p);
        case PatternTool::SemitoneDown:
            return synth::transpose_pattern(p, -1);
        case PatternTool::SemitoneUp:
            return synth::transpose_pattern(p, 1);
        case PatternTool::OctaveDown:
            return synth::transpose_pattern(p, -12);
        case PatternTool::OctaveUp:
            return synth::transpose_pattern(p, 12);
        case PatternTool::RotateLeft:
            return synth::rotate_pattern(p, -1);
        case PatternTool::RotateRight:
            return synth::rotate_pattern(p, 1);
        case PatternTool::GenerateNext:
            generator.seed += 1;
            [[fallthrough]];
        case PatternTool::Generate:
            synth::generate_pattern(generator, p);
            return true;
    }
    return false;
}

bool PatternEdits::run(INSTRUMENT& instrument, PatternTool tool) {
    synth::Pattern p = read_pattern(instrument);
    if (p.size == 0) return false;
    if (!apply_tool(p, tool)) return false;
    return edit(instrument, [&] { write_pattern(instrument, p); });
}

PatternEdits& pattern_edits() {
    static PatternEdits edits;
    return edits;
}

}  // namespace SYNTH_NS
