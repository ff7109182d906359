// Loading trusts nothing: values outside the voices' ranges are clamped, NaN keeps the
// field's current value, and a hostile record leaves the instrument playable.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "state_helpers.h"

namespace SYNTH_NS {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr uint32_t kNaN = 0x7fc00000u;
constexpr uint32_t kKept = 0xdeadbeefu;  // expected: the value before the load

uint32_t i32(int32_t v) { return static_cast<uint32_t>(v); }

struct Case {
    Kind kind;
    const char* field;
    int index;
    uint32_t raw;       // word written into a valid record
    uint32_t expected;  // word read back from the field, or kKept
};

const Case kCases[] = {
    {Kind::Osc, "Pattern_Size", 0, i32(0), i32(1)},
    {Kind::Osc, "Pattern_Size", 0, i32(-5), i32(1)},
    {Kind::Tb303, "Pattern_Size", 0, i32(256), i32(255)},
    {Kind::Osc, "Step", 0, i32(300), i32(7)},  // below the Pattern_Size of 8
    {Kind::Tb303, "Step", 0, i32(16), i32(15)},
    {Kind::Tb808, "Step", 0, i32(-1), i32(0)},
    {Kind::Osc, "Step_Sample", 0, i32(-7), i32(0)},
    {Kind::Osc, "Step_Sample", 0, i32(INT_MAX), i32(661500)},
    {Kind::Osc, "NoteDur", 0, bits(0.0f), bits(0.1f)},
    {Kind::Tb303, "NoteDur", 0, bits(-0.0f), bits(0.1f)},
    {Kind::Tb808, "NoteDur", 0, kNaN, kKept},
    {Kind::Osc, "NoteDur", 0, bits(kInf), bits(661500.0f)},
    {Kind::Osc, "NoteDur", 0, bits(-1e30f), bits(-661500.0f)},
    {Kind::Osc, "NoteDur", 0, bits(-8820.0f), bits(-8820.0f)},  // a negative tempo's step
    {Kind::Osc, "Volume", 0, kNaN, kKept},
    {Kind::Tb808, "Volume", 0, bits(-kInf), bits(-1e7f)},
    {Kind::Tb303, "Volume", 0, bits(1.5f), bits(1.5f)},
    {Kind::Osc, "Filter_Damping", 0, bits(2.0f), bits(1.0f)},
    {Kind::Tb808, "Filter_Damping", 0, bits(-1.0f), bits(0.0f)},
    {Kind::Osc, "Filter_Coef", 0, bits(5.0f), bits(4.0f)},
    {Kind::Tb303, "Filter_Coef", 0, kNaN, kKept},
    {Kind::Tb303, "Filter_Pos", 0, bits(3e38f), bits(1e7f)},
    {Kind::Osc, "Filter_HiCutOff", 0, i32(INT_MIN), i32(-10000000)},
    {Kind::Tb808, "DRUM_FACTOR_1", 0, i32(INT_MAX), i32(10000000)},
    {Kind::Tb808, "Power", 0, i32(7), i32(7)},  // a switch reads anything but 1 as off
    {Kind::Osc, "Notes", 3, kNaN, kKept},
    {Kind::Osc, "Notes", 200, bits(kInf), bits(1e7f)},
    {Kind::Tb303, "Phase", 0, 0xffffffffu, kKept},  // a negative NaN
#if SYNTH_DESK
    {Kind::Osc, "Pattern", 0, i32(300), i32(254)},
    {Kind::Tb303, "Next_Pattern", 0, i32(-1), i32(0)},
    {Kind::Tb303, "OSC_TYPE", 0, i32(0), i32(1)},
    {Kind::Osc, "OSC2_TYPE", 0, i32(9), i32(3)},
    {Kind::Tb303, "Patterns", 65024, bits(-kInf), bits(-1e7f)},
    {Kind::Tb808, "Patterns", 300, i32(5), i32(5)},
    {Kind::Tb808, "Pattern_Count", 0, i32(-9), i32(-9)},
#else
    {Kind::Tb303, "Notes", 254, kNaN, kKept},
    {Kind::Tb808, "Hits", 3, i32(5), i32(5)},
#endif
};

uint32_t word_of(INSTRUMENT& inst, const FieldDesc& f, int index) {
    return f.type == FieldType::Int ? static_cast<uint32_t>(field_int(inst, f, index))
                                    : bits(field_real(inst, f, index));
}

TEST(LoadLimits, OutOfRangeClampedNaNKept) {
    for (const Case& c : kCases) {
        auto inst = make(c.kind);
        std::vector<uint8_t> record = save_bytes(*inst);
        const FieldDesc& f = field(*inst, c.field);
        put_word_at(record, static_cast<size_t>(f.offset + 4 * c.index), c.raw);
        const uint32_t before = word_of(*inst, f, c.index);
        load_bytes(*inst, record);
        EXPECT_EQ(word_of(*inst, f, c.index), c.expected == kKept ? before : c.expected)
            << inst->kind_name << " " << c.field << "[" << c.index << "] from 0x" << std::hex
            << c.raw;
    }
}

// A Pattern_Size without the Step that goes with it (a short file) still bounds Step.
TEST(LoadLimits, ShortFileShrinkingThePatternMovesStepInside) {
    auto inst = make(Kind::Tb303);
    inst->Step = 12;
    std::vector<uint8_t> record = save_bytes(*inst);
    const FieldDesc& size = field(*inst, "Pattern_Size");
    put_word_at(record, static_cast<size_t>(size.offset), 4);
    record.resize(static_cast<size_t>(size.offset + 4));
    load_bytes(*inst, record);
    EXPECT_EQ(inst->Pattern_Size.get(), 4);
    EXPECT_EQ(inst->Step.get(), 3);
}

bool all_reals_finite(INSTRUMENT& inst) {
    for (const FieldDesc& f : record_fields(inst))
        if (f.type == FieldType::Real)
            for (int i = 0; i < f.count(); ++i)
                if (!std::isfinite(field_real(inst, f, i))) return false;
    return true;
}

// Records made of one repeated word, every switch then turned on: the instrument stays
// finite after the load and renders and prints without fault (the sanitizer build checks
// the arithmetic).
TEST(LoadLimits, HostileRecordsLeaveAPlayableInstrument) {
    const uint32_t fills[] = {kNaN,        0xffffffffu, bits(kInf),  bits(-kInf),
                              0x7fffffffu, 0u,          bits(3e38f), bits(1e-45f)};
    for (Kind k : kKinds) {
        auto inst = make(k);
        for (uint32_t fill : fills) {
            std::vector<uint8_t> record(save_bytes(*inst).size());
            for (size_t o = 0; o + 4 <= record.size(); o += 4) put_word_at(record, o, fill);
            load_bytes(*inst, record);
            EXPECT_TRUE(all_reals_finite(*inst))
                << inst->kind_name << " fill 0x" << std::hex << fill;
            EXPECT_NE(inst->NoteDur.get(), 0.0f);
            EXPECT_GE(inst->Pattern_Size.get(), 1);
            EXPECT_LE(inst->Pattern_Size.get(), synth::kPatternSteps);
            EXPECT_GE(inst->Step.get(), 0);
            EXPECT_LT(inst->Step.get(), inst->Pattern_Size.get());

            for (const char* s : {"Power", "Distort", "Enveloppe", "Filter", "LFO", "Noise"})
                if (const FieldDesc* f = record_fields(*inst).find(s))
                    set_field_int(*inst, *f, 0, 1);
            render_frames(*inst, 4096);
            EXPECT_LT(inst->Step.get(), inst->Pattern_Size.get());
            testing::internal::CaptureStdout();
            inst->affiche();
            std::fflush(stdout);
            EXPECT_FALSE(testing::internal::GetCapturedStdout().empty());
        }
    }
}

}  // namespace
}  // namespace SYNTH_NS
