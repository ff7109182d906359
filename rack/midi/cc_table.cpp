#include "rack/midi/cc_table.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/compose/automation_player.h"
#include "engine/compose/note_names.h"
#include "engine/tables/kinds.h"
#include "rack/midi/recording.h"

namespace SYNTH_NS {

namespace {

CcMode mode_of(ParamType type) {
    switch (type) {
        case ParamType::Toggle:
            return CcMode::Switch;
        case ParamType::Enumeration:
            return CcMode::Selector;
        case ParamType::StepNote:
            return CcMode::Note;
        case ParamType::StepHit:
            return CcMode::Hit;
        case ParamType::Integer:
        case ParamType::Real:
            break;
    }
    return CcMode::Knob;
}

// The rows of the parameter table that have a controller, by controller number. A step
// row is named by what it covers ("step notes"), a parameter by its field.
std::vector<CcRow> cc_rows(const ParamRows& params) {
    std::vector<CcRow> rows;
    for (const ParamRow* p : params)
        if (p->cc != 0)
            rows.push_back(CcRow{p->cc, p->count, p->is_step() ? p->name : p->field,
                                 mode_of(p->type), p->min, p->max, p->set});
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CcRow& a, const CcRow& b) { return a.cc < b.cc; });
    return rows;
}

CcTable table_of(const KindDescriptor* kind, const std::vector<CcRow>& rows) {
    return CcTable{kind, rows.data(), static_cast<int>(rows.size())};
}

const CcTable& common_table() {
    static const std::vector<CcRow> rows = cc_rows(common_param_rows());
    static const CcTable table = table_of(nullptr, rows);
    return table;
}

// Every kind's table from its descriptor's own rows: a new kind brings its controllers.
struct KindTables {
    std::vector<CcRow> rows[kKindCount];
    CcTable tables[kKindCount];

    KindTables() {
        for (int k = 0; k < kKindCount; ++k) {
            const KindDescriptor& kind = all_kinds()[k];
            rows[k] = cc_rows(kind.rows());
            tables[k] = table_of(&kind, rows[k]);
        }
    }
};

const CcTable* kind_tables() {
    static const KindTables built;
    return built.tables;
}

// Built while the program starts, so the audio thread never builds them (an allocation).
// The joined rows too: a controller's move finds its parameter there (the automation).
const bool kBuiltAtStart = (common_table(), kind_tables(), param_rows(kParamKinds[0]), true);

}  // namespace

const CcRow* CcTable::find(int cc) const {
    for (const CcRow& row : *this)
        if (row.covers(cc)) return &row;
    return nullptr;
}

const CcTable& common_cc_table() { return common_table(); }

const CcTable* kind_cc_tables(int* count) {
    *count = kKindCount;
    return kind_tables();
}

const CcTable* kind_cc_table(const INSTRUMENT& instrument) {
    const KindDescriptor* kind = kind_of(instrument);
    return kind != nullptr ? &kind_tables()[kind - all_kinds()] : nullptr;
}

float cc_value(const CcRow& row, int value) {
    const int v = value < 0 ? 0 : (value > 127 ? 127 : value);
    switch (row.mode) {
        case CcMode::Switch:
        case CcMode::Hit:
            return v >= 64 ? 1.0f : 0.0f;
        case CcMode::Selector: {
            const int choices = static_cast<int>(row.hi - row.lo) + 1;
            return row.lo + static_cast<float>(v * choices / 128);
        }
        case CcMode::Note:
            return synth::note_hz(v);  // the pitch every other path gives the note
        case CcMode::Knob:
            break;
    }
    const float x = row.lo + static_cast<float>(v) / 127.0f * (row.hi - row.lo);
    return std::fmin(std::fmax(x, row.lo), row.hi);  // the last rounding stays in range
}

bool apply_cc(INSTRUMENT& instrument, int cc, int value) {
    const CcRow* row = common_cc_table().find(cc);
    if (row == nullptr) {
        const CcTable* own = kind_cc_table(instrument);
        row = own != nullptr ? own->find(cc) : nullptr;
    }
    if (row == nullptr) row = record_cc_table().find(cc);
    if (row == nullptr) return false;
    // The move is told to the automation (kept at its place in the song while it records);
    // a pattern's steps are not knob moves.
    const ParamRow* param = row->count == 1 ? find_param(instrument.kind_name, row->name) : nullptr;
    const float before = param != nullptr ? param->get(instrument, 0) : 0.0f;
    row->set(instrument, cc - row->cc, cc_value(*row, value));
    if (param != nullptr && param->get(instrument, 0) != before)
        automation::param_changed_live(instrument, row->name, before);
    return true;
}

}  // namespace SYNTH_NS
