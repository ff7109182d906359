// The fixtures' known values of an instrument's kind, in this generation: put into an
// instrument (as the fixtures were written) and read back.
#pragma once

#include <string>

#include "fixture_values.h"
#include "state_helpers.h"

namespace SYNTH_NS {

template <class F>
void each_fixture_value(const std::string& kind, F&& f) {
    auto all = [&f](const auto& values) {
        for (const fixture::Value& v : values) f(v);
    };
    all(fixture::kCommon);
#if SYNTH_DESK
    all(fixture::kDeskCommon);
    if (kind == "OSC") all(fixture::kOsc), all(fixture::kDeskOsc);
    if (kind == "TB303") all(fixture::kDeskTb303);
    if (kind == "TB808") all(fixture::kDeskTb808);
#else
    if (kind == "OSC") all(fixture::kOsc);
    if (kind == "TB303") all(fixture::kTermTb303);
    if (kind == "TB808") all(fixture::kTermTb808);
#endif
}

inline double fixture_value(INSTRUMENT& inst, const fixture::Value& v) {
    const FieldDesc& f = field(inst, v.field);
    return f.type == FieldType::Int ? field_int(inst, f, v.index) : field_real(inst, f, v.index);
}

inline void put_fixture_values(INSTRUMENT& inst) {
    each_fixture_value(inst.kind_name, [&inst](const fixture::Value& v) {
        const FieldDesc& f = field(inst, v.field);
        if (f.type == FieldType::Int)
            set_field_int(inst, f, v.index, static_cast<int32_t>(v.value));
        else
            set_field_real(inst, f, v.index, static_cast<float>(v.value));
    });
}

}  // namespace SYNTH_NS
