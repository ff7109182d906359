#include "engine/tables/fields.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/compose/step_attrs.h"
#include "engine/tables/kinds.h"
#include "engine/tables/param_table.h"
#include "engine/transport/tempo.h"

namespace SYNTH_NS {

namespace {

using synth::kLastPattern;
using synth::kLastStep;
using synth::kPatterns;
using synth::kPatternSteps;

// The part of an instrument that holds a field (a virtual base in the desk generation,
// hence dynamic_cast).
template <class P>
P& part_of(INSTRUMENT& i) {
    return dynamic_cast<P&>(i);
}
template <>
INSTRUMENT& part_of<INSTRUMENT>(INSTRUMENT& i) {
    return i;
}

// The declaration's lines as fields, in record order; offsets come later (BuiltTable).
#define SYNTH_ENTRY(cls, name, type, rows, columns, role, offset)           \
    FieldDesc{#name,                                                        \
              FieldType::type,                                              \
              rows,                                                         \
              columns,                                                      \
              offset,                                                       \
              FieldRole::role != FieldRole::Fixed,                          \
              [](INSTRUMENT& i) -> void* { return &part_of<cls>(i).name; }, \
              false,                                                        \
              -kRealLimit,                                                  \
              kRealLimit,                                                   \
              false,                                                        \
              FieldRole::role},
#define SYNTH_FIELD(cls, name, type, rows, columns, role) \
    SYNTH_ENTRY(cls, name, type, rows, columns, role, 0)
#define SYNTH_KEYED(cls, name, type, rows, columns, role) \
    SYNTH_ENTRY(cls, name, type, rows, columns, role, -1)
#define SYNTH_IGNORED() FieldDesc{"", FieldType::Ignored, 1, 1, 0, false, nullptr},

std::vector<FieldDesc> declared(int kind) {
    switch (kind) {
        case 1:
            return {
#define SYNTH_KIND 1
#include "engine/tables/record_layout.def"
#undef SYNTH_KIND
            };
        case 2:
            return {
#define SYNTH_KIND 2
#include "engine/tables/record_layout.def"
#undef SYNTH_KIND
            };
        case 3:
            return {
#define SYNTH_KIND 3
#include "engine/tables/record_layout.def"
#undef SYNTH_KIND
            };
        default:
            return {
#define SYNTH_KIND 0
#include "engine/tables/record_layout.def"
#undef SYNTH_KIND
            };
    }
}
#undef SYNTH_ENTRY
#undef SYNTH_FIELD
#undef SYNTH_KEYED
#undef SYNTH_IGNORED

// The ranges the voices rely on, for the values that are not a parameter's.
FieldDesc bounded_running(FieldDesc d) {
    // The longest step the tempo gives, at 1 BPM, in seconds (FieldDesc::at_rate gives the
    // frames); a negative tempo gives a negative length.
    const double longest = synth::step_frames(1, 1);
    const struct {
        const char* name;
        double low, high;
        bool in_seconds;
    } kRanges[] = {
        {"Pattern_Size", 1, kPatternSteps, false},
        {"Pattern_Lengths", 0, kPatternSteps, false},  // 0: Pattern_Size
        {"Step", 0, kLastStep, false},                 // then kept below Pattern_Size
        {"Step_Sample", 0, longest, true},
        {"Next_Pattern", 0, kLastPattern, false},
        {"Pattern", 0, kLastPattern, false},
        {"NoteDur", -longest, longest, true},
        {"Filter_Damping", 0, 1, false},  // above 1 the spring gains energy
        {"Filter_Coef", 0, 4, false},     // 2 - 2 cos(x) lies in 0..4
        // A TB303's accent, slide and tie bits.
        {"Step_Attrs", 0, synth::kStepAttrsAll, false},
    };
    for (const auto& r : kRanges)
        if (std::strcmp(d.name, r.name) == 0) {
            d = d.within(r.low, r.high);
            d.in_seconds = r.in_seconds;
        }
    d.none_if_negative = std::strcmp(d.name, "Next_Pattern") == 0;
    return d;
}

// A parameter's field takes its range from its row: an enumeration holds its choices, a
// whole number stays where a key's step cannot overflow it. Matched by name, and both
// names are spelled by the compiler from the members themselves.
FieldDesc bounded_by_param(const char* kind, FieldDesc d) {
    d = bounded_running(d);
    const ParamRow* row = d.name[0] != '\0' ? find_param(kind, d.name) : nullptr;
    if (row == nullptr || d.bounded) return d;
    if (row->type == ParamType::Enumeration) return d.within(row->min, row->max);
    if (row->type == ParamType::Integer) return d.within(-kRealLimit, kRealLimit);
    return d;
}

std::vector<FieldDesc> record_order(const char* kind, int number) {
    std::vector<FieldDesc> out;
    for (const FieldDesc& d : declared(number)) out.push_back(bounded_by_param(kind, d));
    return out;
}

struct BuiltTable {
    std::vector<FieldDesc> fields;
    FieldTable table;

    explicit BuiltTable(std::vector<FieldDesc> f) : fields(std::move(f)) {
        int offset = 0;
        for (FieldDesc& d : fields) {
            if (d.offset < 0) continue;  // keyed payloads only
            d.offset = offset;
            offset += d.byte_size();
        }
        table = FieldTable{fields.data(), static_cast<int>(fields.size()), offset};
    }
};

}  // namespace

const FieldDesc* FieldTable::find(const char* name) const {
    for (const FieldDesc& d : *this)
        if (d.name[0] != '\0' && std::strcmp(d.name, name) == 0) return &d;
    return nullptr;
}

const FieldTable& instrument_fields() {
    static const BuiltTable t(record_order("", 0));
    return t.table;
}
const FieldTable& osc_fields() {
    static const BuiltTable t(record_order("OSC", 1));
    return t.table;
}
const FieldTable& tb303_fields() {
    static const BuiltTable t(record_order("TB303", 2));
    return t.table;
}
const FieldTable& tb808_fields() {
    static const BuiltTable t(record_order("TB808", 3));
    return t.table;
}

const FieldTable& record_fields(const INSTRUMENT& instrument) {
    const KindDescriptor* kind = kind_of(instrument);
    return kind != nullptr ? kind->fields() : instrument_fields();
}

bool starting_value(const INSTRUMENT& instrument, const FieldDesc& field, double* value) {
    if (field.role == FieldRole::Setting && !field.in_record()) {
        *value = 0.0;
        return true;
    }
    if (field.role != FieldRole::Param) return false;
    const ParamRow* row = find_param(instrument.kind_name, field.name);
    if (row == nullptr) return false;
    *value = row->def;
    return true;
}

void start_later_fields(INSTRUMENT& instrument) {
    for (const FieldDesc& field : record_fields(instrument)) {
        double v = 0.0;
        if (field.in_record() || !field.restored || !starting_value(instrument, field, &v))
            continue;
        for (int i = 0; i < field.count(); ++i) {
            if (field.type == FieldType::Int)
                set_field_int(instrument, field, i, static_cast<int32_t>(std::lround(v)));
            else if (field.type == FieldType::Real)
                set_field_real(instrument, field, i, static_cast<float>(v));
        }
    }
}

int32_t field_int(INSTRUMENT& instrument, const FieldDesc& field, int index) {
    return static_cast<sint*>(field.locate(instrument))[index];
}
float field_real(INSTRUMENT& instrument, const FieldDesc& field, int index) {
    return static_cast<sreal*>(field.locate(instrument))[index];
}
void set_field_int(INSTRUMENT& instrument, const FieldDesc& field, int index, int32_t value) {
    static_cast<sint*>(field.locate(instrument))[index] = value;
}
void set_field_real(INSTRUMENT& instrument, const FieldDesc& field, int index, float value) {
    static_cast<sreal*>(field.locate(instrument))[index] = value;
}

}  // namespace SYNTH_NS
