#include "fields.h"

#include <cstring>
#include <vector>

namespace SYNTH_NS {

namespace {

// Fields as declared, without offsets; the record tables below give them offsets.
#define SYNTH_BASE(name, type)                                                \
    FieldDesc {                                                               \
        #name, FieldType::type, 1, 1, 0, true,                                \
            [](INSTRUMENT& i) -> void* { return &i.name; }                    \
    }
#define SYNTH_VOICE(cls, name, type, rows, columns)                           \
    FieldDesc {                                                               \
        #name, FieldType::type, rows, columns, 0, true,                       \
            [](INSTRUMENT& i) -> void* { return &dynamic_cast<cls&>(i).name; } \
    }
const FieldDesc kIgnored{"", FieldType::Ignored, 1, 1, 0, false, nullptr};

std::vector<FieldDesc> base_fields() {
    FieldDesc stream{"stream", FieldType::Handle, 1, 1, 0, false,
                     [](INSTRUMENT& i) -> void* { return &i.stream; }};
    FieldDesc kind{"kind_name", FieldType::Text, 1, 80, 0, false,
                   [](INSTRUMENT& i) -> void* { return i.kind_name; }};
    FieldDesc id = SYNTH_BASE(id, Int);
    id.restored = false;
    return {
        stream, kind, id,
        SYNTH_BASE(Pattern_Size, Int), SYNTH_BASE(Step, Int), SYNTH_BASE(Step_Sample, Int),
#if SYNTH_DESK
        SYNTH_BASE(Next_Pattern, Int), SYNTH_BASE(Pattern_Chain, Int),
        SYNTH_BASE(Pattern_Count, Int), SYNTH_BASE(Pattern, Int),
#endif
        SYNTH_BASE(NoteDur, Real), SYNTH_BASE(Power, Int), SYNTH_BASE(Volume, Real),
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
        SYNTH_BASE(Filter_Cut, Real), SYNTH_BASE(Filter_Damping, Real),
        SYNTH_BASE(Filter_Coef, Real), SYNTH_BASE(Filter_Pos, Real), SYNTH_BASE(Filter_Speed, Real),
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
        SYNTH_VOICE(OSC, OSC3_OFFSET, Real, 1, 1), SYNTH_VOICE(OSC, Notes, Real, 1, 255),
        SYNTH_VOICE(OSC, Phase, Real, 1, 1),
    };
}

std::vector<FieldDesc> tb303_own() {
    return {
#if SYNTH_DESK
        SYNTH_VOICE(TB303, OSC_TYPE, Int, 1, 1),
#endif
        SYNTH_VOICE(TB303, PARAM_1, Real, 1, 1), SYNTH_VOICE(TB303, PARAM_2, Real, 1, 1),
#if SYNTH_DESK
        SYNTH_VOICE(TB303, Patterns, Real, 255, 255),
#else
        SYNTH_VOICE(TB303, Notes, Real, 1, 255),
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
        SYNTH_VOICE(TB808, Patterns, Int, 255, 255),
#else
        SYNTH_VOICE(TB808, Hits, Int, 1, 255),
#endif
    };
}
#undef SYNTH_BASE
#undef SYNTH_VOICE

// Each part of a record starts with the word where the writing process kept its class
// identity. The console record holds the instrument part, then the voice part; the desk
// record holds the voice part and one more word first, then the instrument part.
std::vector<FieldDesc> record_order(const std::vector<FieldDesc>& voice) {
    std::vector<FieldDesc> out;
    auto append = [&out](const std::vector<FieldDesc>& part) {
        out.insert(out.end(), part.begin(), part.end());
    };
#if SYNTH_DESK
    out.push_back(kIgnored);
    append(voice);
    out.push_back(kIgnored);
    out.push_back(kIgnored);
    append(base_fields());
#else
    out.push_back(kIgnored);
    append(base_fields());
    append(voice);
#endif
    return out;
}

struct BuiltTable {
    std::vector<FieldDesc> fields;
    FieldTable table;

    explicit BuiltTable(std::vector<FieldDesc> f) : fields(std::move(f)) {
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
    for (const FieldDesc& d : *this)
        if (d.name[0] != '\0' && std::strcmp(d.name, name) == 0) return &d;
    return nullptr;
}

const FieldTable& instrument_fields() {
    static const BuiltTable t(base_fields());
    return t.table;
}
const FieldTable& osc_fields() {
    static const BuiltTable t(record_order(osc_own()));
    return t.table;
}
const FieldTable& tb303_fields() {
    static const BuiltTable t(record_order(tb303_own()));
    return t.table;
}
const FieldTable& tb808_fields() {
    static const BuiltTable t(record_order(tb808_own()));
    return t.table;
}

const FieldTable& record_fields(const INSTRUMENT& instrument) {
    if (dynamic_cast<const OSC*>(&instrument) != nullptr) return osc_fields();
    if (dynamic_cast<const TB303*>(&instrument) != nullptr) return tb303_fields();
    if (dynamic_cast<const TB808*>(&instrument) != nullptr) return tb808_fields();
    return instrument_fields();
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
