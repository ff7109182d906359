/*
 * Builds, for each instrument class, the ordered list of its fields with their types, sizes, load
 * ranges and byte offsets in a state record. The base list and a voice list are joined in the
 * order the build's record uses, integer and enumeration fields without a range take one from the
 * parameter table, and a final pass turns the order into offsets. Each finished table is a static
 * built on first use and shared by reference from then on. Callers pick a table by the
 * instrument's class, then read or write elements through the field's locate function, so list
 * order fixes the record layout while memory layout stays free.
 */
#include "fields.h"

#include <cstring>
#include <vector>

#include "param_table.h"

namespace SYNTH_NS {

namespace {

using synth::kLastPattern;
using synth::kLastStep;
using synth::kPatterns;
using synth::kPatternSteps;

// Fields as declared, without offsets; the record tables below give them offsets.
#define SYNTH_BASE(name, type)                                                \
    FieldDesc {                                                               \
        #name, FieldType::type, 1, 1, 0, true,                                \
            [](INSTRUMENT& i) -> void* { return &i.name; }                    \
    }
// The cast is to a reference, so locating a voice field on an instrument of another class throws
// std::bad_cast instead of returning a wrong address. The lambda captures nothing, which lets it
// convert to the plain function pointer in FieldDesc.
#define SYNTH_VOICE(cls, name, type, rows, columns)                           \
    FieldDesc {                                                               \
        #name, FieldType::type, rows, columns, 0, true,                       \
            [](INSTRUMENT& i) -> void* { return &dynamic_cast<cls&>(i).name; } \
    }
// Takes 4 bytes in the offset count and nothing else. Its locate is null, so code walking a table
// must check the type before locating, and its empty name keeps it out of name lookups.
const FieldDesc kIgnored{"", FieldType::Ignored, 1, 1, 0, false, nullptr};

std::vector<FieldDesc> base_fields() {
    FieldDesc stream{"stream", FieldType::Handle, 1, 1, 0, false,
                     [](INSTRUMENT& i) -> void* { return &i.stream; }};
    FieldDesc kind{"kind_name", FieldType::Text, 1, 80, 0, false,
                   [](INSTRUMENT& i) -> void* { return i.kind_name; }};
    FieldDesc id = SYNTH_BASE(id, Int);
    // SYNTH_BASE marks its fields as restored, so the flag has to be cleared by hand here.
    id.restored = false;
    // The longest step the tempo gives: Frequency / (1 BPM * 4 / 60) frames; a negative
    // tempo gives a negative length.
    const double longest = static_cast<double>(Frequency) * 15.0;
#if SYNTH_DESK
    FieldDesc next = SYNTH_BASE(Next_Pattern, Int).within(0, kLastPattern);
    next.none_if_negative = true;
#endif
    // The order here is the record order: adding, removing or moving an entry shifts the offset of
    // each later field, and with it the sizes and kind offsets listed in file_identity.cpp.
    return {
        stream, kind, id,
        SYNTH_BASE(Pattern_Size, Int).within(1, kPatternSteps),
        SYNTH_BASE(Step, Int).within(0, kLastStep),  // then kept below Pattern_Size
        SYNTH_BASE(Step_Sample, Int).within(0, longest),
#if SYNTH_DESK
        next, SYNTH_BASE(Pattern_Chain, Int),
        SYNTH_BASE(Pattern_Count, Int), SYNTH_BASE(Pattern, Int).within(0, kLastPattern),
#endif
        SYNTH_BASE(NoteDur, Real).within(-longest, longest),
        SYNTH_BASE(Power, Int), SYNTH_BASE(Volume, Real),
#if SYNTH_DESK
        SYNTH_BASE(LFO, Int), SYNTH_BASE(LFO_Phase, Real), SYNTH_BASE(LFO_PARAM_1, Real),
        SYNTH_BASE(LFO_PARAM_2, Real), SYNTH_BASE(LFO_PARAM_3, Real), SYNTH_BASE(Noise, Int),
        SYNTH_BASE(NOISE_PARAM_1, Real), SYNTH_BASE(NOISE_PARAM_2, Real),
        SYNTH_BASE(NOISE_PARAM_3, Real),
#endif
        SYNTH_BASE(Distort, Int), SYNTH_BASE(Distort_Level, Real),
        SYNTH_BASE(DISTORT_PARAM_1, Real), SYNTH_BASE(DISTORT_PARAM_2, Real),
        SYNTH_BASE(Enveloppe, Int), SYNTH_BASE(Enveloppe_Level, Real),
        SYNTH_BASE(Filter, Int), SYNTH_BASE(Filter_HiCutOff, Int), SYNTH_BASE(Filter_Level, Real),
        SYNTH_BASE(Filter_Cut, Real),
        SYNTH_BASE(Filter_Damping, Real).within(0, 1),  // above 1 the spring gains energy
        SYNTH_BASE(Filter_Coef, Real).within(0, 4),     // 2 - 2 cos(x) lies in 0..4
        SYNTH_BASE(Filter_Pos, Real), SYNTH_BASE(Filter_Speed, Real),
    };
}

std::vector<FieldDesc> osc_own() {
    return {
#if SYNTH_DESK
        SYNTH_VOICE(OSC, OSC1_TYPE, Int, 1, 1), SYNTH_VOICE(OSC, OSC2_TYPE, Int, 1, 1),
        SYNTH_VOICE(OSC, OSC3_TYPE, Int, 1, 1),
#endif
        SYNTH_VOICE(OSC, OSC1_Toggle, Int, 1, 1), SYNTH_VOICE(OSC, OSC2_Toggle, Int, 1, 1),
        SYNTH_VOICE(OSC, OSC3_Toggle, Int, 1, 1), SYNTH_VOICE(OSC, OSC1_FACTOR, Real, 1, 1),
        SYNTH_VOICE(OSC, OSC2_FACTOR, Real, 1, 1), SYNTH_VOICE(OSC, OSC3_FACTOR, Real, 1, 1),
        SYNTH_VOICE(OSC, OSC1_OFFSET, Real, 1, 1), SYNTH_VOICE(OSC, OSC2_OFFSET, Real, 1, 1),
        SYNTH_VOICE(OSC, OSC3_OFFSET, Real, 1, 1), SYNTH_VOICE(OSC, Notes, Real, 1, kPatternSteps),
        SYNTH_VOICE(OSC, Phase, Real, 1, 1),
    };
}

// The desk build stores the whole pattern bank and the console build a single pattern under
// another name, so a lookup of Notes or Patterns succeeds in only one of them. The bank alone
// takes 260100 of the desk record's 260348 bytes.
std::vector<FieldDesc> tb303_own() {
    return {
#if SYNTH_DESK
        SYNTH_VOICE(TB303, OSC_TYPE, Int, 1, 1),
#endif
        SYNTH_VOICE(TB303, PARAM_1, Real, 1, 1), SYNTH_VOICE(TB303, PARAM_2, Real, 1, 1),
#if SYNTH_DESK
        SYNTH_VOICE(TB303, Patterns, Real, kPatterns, kPatternSteps),
#else
        SYNTH_VOICE(TB303, Notes, Real, 1, kPatternSteps),
#endif
        SYNTH_VOICE(TB303, Phase, Real, 1, 1),
    };
}

std::vector<FieldDesc> tb808_own() {
    return {
        SYNTH_VOICE(TB808, DRUM_FACTOR_1, Int, 1, 1), SYNTH_VOICE(TB808, DRUM_FACTOR_2, Real, 1, 1),
        SYNTH_VOICE(TB808, DRUM_FACTOR_3, Real, 1, 1), SYNTH_VOICE(TB808, DRUM_FACTOR_4, Real, 1, 1),
        SYNTH_VOICE(TB808, Drum_Pitch, Real, 1, 1), SYNTH_VOICE(TB808, Drum_Phase, Real, 1, 1),
#if SYNTH_DESK
        SYNTH_VOICE(TB808, Patterns, Int, kPatterns, kPatternSteps),
#else
        SYNTH_VOICE(TB808, Hits, Int, 1, kPatternSteps),
#endif
    };
}
#undef SYNTH_BASE
#undef SYNTH_VOICE

// Each part of a record starts with the word where the writing process kept its class
// identity. The console record holds the instrument part, then the voice part; the desk
// record holds the voice part and one more word first, then the instrument part.
// A parameter's field takes its range from its row: an enumeration holds its choices, a
// whole number stays where a key's step cannot overflow it. Matched by name, and both
// names are spelled by the compiler from the members themselves.
FieldDesc bounded_by_param(const char* kind, FieldDesc d) {
    const ParamRow* row = d.name[0] != '\0' ? find_param(kind, d.name) : nullptr;
    // A range set in the lists above wins over the parameter row: Filter_Damping stays within 0 to
    // 1 whatever its row says.
    if (row == nullptr || d.bounded) return d;
    if (row->type == ParamType::Enumeration) return d.within(row->min, row->max);
    if (row->type == ParamType::Integer) return d.within(-kRealLimit, kRealLimit);
    // A real leaves with bounded still false, but its default low and high already hold it to
    // kRealLimit either way.
    return d;
}

std::vector<FieldDesc> record_order(const char* kind, const std::vector<FieldDesc>& voice) {
    std::vector<FieldDesc> out;
    auto append = [&out, kind](const std::vector<FieldDesc>& part) {
        for (const FieldDesc& d : part) out.push_back(bounded_by_param(kind, d));
    };
#if SYNTH_DESK
    out.push_back(kIgnored);
    append(voice);
    // Two words lie between the parts. For an OSC the offsets run 4 + 1072 voice bytes + 8 + 4 for
    // the stream, which puts kind_name at 1088.
    out.push_back(kIgnored);
    out.push_back(kIgnored);
    append(base_fields());
#else
    // One word, then the 4-byte stream, puts kind_name at byte 8 for each voice class.
    out.push_back(kIgnored);
    append(base_fields());
    append(voice);
#endif
    return out;
}

// INSTRUMENT's own fields, bounded as in every record.
std::vector<FieldDesc> record_order_of_base() {
    // No leading word is added, so kind_name falls at 4 here; these offsets do not fit a voice's
    // record.
    std::vector<FieldDesc> out;
    for (const FieldDesc& d : base_fields()) out.push_back(bounded_by_param("", d));
    return out;
}

// Owns the descriptors that its table points into. A copy's table would still point at the first
// object's vector, so instances stay in place as function statics.
struct BuiltTable {
    std::vector<FieldDesc> fields;
    FieldTable table;

    explicit BuiltTable(std::vector<FieldDesc> f) : fields(std::move(f)) {
        // Offsets are a running sum of byte sizes without padding; after the last field the sum is
        // the record size.
        int offset = 0;
        for (FieldDesc& d : fields) {
            d.offset = offset;
            offset += d.byte_size();
        }
        table = FieldTable{fields.data(), static_cast<int>(fields.size()), offset};
    }
};

}  // namespace

const FieldDesc* FieldTable::find(const char* name) const {
    // Ignored words are skipped first, so searching for an empty name gives null rather than one
    // of them.
    for (const FieldDesc& d : *this)
        if (d.name[0] != '\0' && std::strcmp(d.name, name) == 0) return &d;
    return nullptr;
}

const FieldTable& instrument_fields() {
    static const BuiltTable t(record_order_of_base());
    return t.table;
}
const FieldTable& osc_fields() {
    static const BuiltTable t(record_order("OSC", osc_own()));
    return t.table;
}
const FieldTable& tb303_fields() {
    static const BuiltTable t(record_order("TB303", tb303_own()));
    return t.table;
}
const FieldTable& tb808_fields() {
    static const BuiltTable t(record_order("TB808", tb808_own()));
    return t.table;
}

// A new voice class needs its own branch here, or it falls through to the base table and its voice
// fields go missing.
const FieldTable& record_fields(const INSTRUMENT& instrument) {
    if (dynamic_cast<const OSC*>(&instrument) != nullptr) return osc_fields();
    if (dynamic_cast<const TB303*>(&instrument) != nullptr) return tb303_fields();
    if (dynamic_cast<const TB808*>(&instrument) != nullptr) return tb808_fields();
    return instrument_fields();
}

// Neither the type nor the index is checked: the field must be Int and the index below count(). In
// a pattern bank cells run row by row, so row 2, column 3 is index 2 * columns + 3.
int32_t field_int(INSTRUMENT& instrument, const FieldDesc& field, int index) {
    return static_cast<sint*>(field.locate(instrument))[index];
}
float field_real(INSTRUMENT& instrument, const FieldDesc& field, int index) {
    return static_cast<sreal*>(field.locate(instrument))[index];
}
// Stores the value as given; low and high are not applied here, so a caller with loaded data
// clamps first.
void set_field_int(INSTRUMENT& instrument, const FieldDesc& field, int index, int32_t value) {
    static_cast<sint*>(field.locate(instrument))[index] = value;
}
void set_field_real(INSTRUMENT& instrument, const FieldDesc& field, int index, float value) {
    static_cast<sreal*>(field.locate(instrument))[index] = value;
}

}  // namespace SYNTH_NS
