// Helpers for the state-record tests (compiled once per generation).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/instrument.h"
#include "engine/tables/fields.h"

namespace SYNTH_NS {

enum class Kind { Osc, Tb303, Tb808 };
constexpr Kind kKinds[] = {Kind::Osc, Kind::Tb303, Kind::Tb808};

// Never null: with a null path GCC 12 at -O3 follows it into the callers' first store
// through the pointer and reports a false -Wstringop-overflow.
inline std::unique_ptr<INSTRUMENT> make(Kind k) {
    if (k == Kind::Osc) return std::make_unique<OSC>();
    if (k == Kind::Tb303) return std::make_unique<TB303>();
    return std::make_unique<TB808>();
}

inline std::vector<uint8_t> save_bytes(INSTRUMENT& inst) {
    FILE* f = std::tmpfile();
    EXPECT_EQ(inst.save_state(f), 1);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(f)));
    std::rewind(f);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    return bytes;
}

inline void load_bytes(INSTRUMENT& inst, const std::vector<uint8_t>& bytes) {
    FILE* f = std::tmpfile();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    EXPECT_EQ(inst.load_state(f), 1);
    std::fclose(f);
}

inline uint32_t word_at(const std::vector<uint8_t>& b, size_t offset) {
    return static_cast<uint32_t>(b.at(offset)) | static_cast<uint32_t>(b.at(offset + 1)) << 8 |
           static_cast<uint32_t>(b.at(offset + 2)) << 16 |
           static_cast<uint32_t>(b.at(offset + 3)) << 24;
}

inline void put_word_at(std::vector<uint8_t>& b, size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(offset + i) = static_cast<uint8_t>(v >> (8 * i));
}

inline uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// Every element of every restored Int or Real field, as raw 32-bit words, in table order:
// those of the ".sta" record, or (`keyed`) also those only racks and plug-in state keep.
inline std::vector<uint32_t> restored_words(INSTRUMENT& inst, bool keyed = false) {
    std::vector<uint32_t> out;
    for (const FieldDesc& f : record_fields(inst)) {
        if (!f.restored || (!keyed && !f.in_record())) continue;
        for (int i = 0; i < f.count(); ++i)
            out.push_back(f.type == FieldType::Int ? static_cast<uint32_t>(field_int(inst, f, i))
                                                   : bits(field_real(inst, f, i)));
    }
    return out;
}

inline const FieldDesc& field(INSTRUMENT& inst, const char* name) {
    const FieldDesc* f = record_fields(inst).find(name);
    EXPECT_NE(f, nullptr) << name;
    return *f;
}

// Renders exactly `frames` frames.
inline void render_frames(INSTRUMENT& inst, int frames) {
    std::vector<uint8_t> buf(static_cast<size_t>(frames) * 4);
    inst.callback(nullptr, buf.data(), frames * 4, nullptr);
}

// Gives every restored field a value of its own, inside the ranges a load keeps, so a
// round trip can be checked word for word. `seed` makes two fillings differ everywhere.
inline void fill_valid(INSTRUMENT& inst, int seed) {
    int n = 0;
    for (const FieldDesc& f : record_fields(inst)) {
        if (!f.restored) continue;
        ++n;
        for (int i = 0; i < f.count(); ++i) {
            if (f.type == FieldType::Int)
                set_field_int(inst, f, i, 1 + (i + n + seed) % 3);
            else
                set_field_real(inst, f, i, 0.25f * static_cast<float>(i % 97) + n + 0.5f * seed);
        }
    }
    const struct {
        const char* name;
        float value;
    } overrides[] = {
        {"Pattern_Size", 200.0f + seed},  {"Step", 150.0f + seed},
        {"Step_Sample", 1234.0f + seed},  {"NoteDur", 4000.5f + seed},
        {"Volume", -0.75f * seed},        {"Filter_HiCutOff", -300.0f * seed},
        {"Filter_Damping", 0.25f * seed}, {"Filter_Coef", 1.5f * seed},
        {"Pattern", 70.0f + seed},        {"Next_Pattern", 10.0f + seed},
        {"Pattern_Count", 40.0f + seed},
    };
    for (const auto& o : overrides) {
        const FieldDesc* f = record_fields(inst).find(o.name);
        if (f == nullptr) continue;
        if (f->type == FieldType::Int)
            set_field_int(inst, *f, 0, static_cast<int32_t>(o.value));
        else
            set_field_real(inst, *f, 0, o.value);
    }
}

}  // namespace SYNTH_NS
