// Fields by name, as racks, the recovery rack and the plug-ins' state keep them: a field
// the reader does not know is skipped, one the payload lacks takes its default, every value
// is held within the field's range, and a value that is no finite number is not taken.
#include "engine/tables/field_payload.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/tables/param_table.h"
#include "engine/tables/state_record.h"
#include "rack_helpers.h"
#include "storage/rack_file.h"
#include "storage/recovery.h"
#include "temp_dir.h"

namespace SYNTH_NS {
namespace {

struct Named {
    std::string name;
    bool real;
    std::vector<double> values;
};

void word(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void text(std::vector<uint8_t>& out, const std::string& s) {
    out.push_back(static_cast<uint8_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

// A payload written by hand, as another release might have written it.
std::vector<uint8_t> payload_of(const std::string& kind, const std::vector<Named>& fields,
                                uint32_t version = 1) {
    std::vector<uint8_t> out{'S', 'Y', 'N', 'T', 'H', 'F', 'L', 'D'};
    word(out, version);
    text(out, kind);
    word(out, static_cast<uint32_t>(fields.size()));
    for (const Named& f : fields) {
        text(out, f.name);
        out.push_back(f.real ? 2 : 1);
        word(out, static_cast<uint32_t>(f.values.size()));
        for (double v : f.values)
            word(out, f.real ? bits(static_cast<float>(v))
                             : static_cast<uint32_t>(static_cast<int32_t>(v)));
    }
    return out;
}

std::string apply_payload(INSTRUMENT& inst, const std::vector<uint8_t>& bytes) {
    FieldPayload payload;
    const std::string why = decode_fields(bytes.data(), bytes.size(), &payload);
    if (why.empty()) apply_fields(inst, payload);
    return why;
}

TEST(FieldPayload, UnknownFieldsAreSkippedAndMissingParametersTakeTheirDefaults) {
    OSC osc;
    osc.Volume = 0.9f;
    osc.Filter_HiCutOff = 300;
    osc.Step = 7;  // no parameter: kept as it is
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    ASSERT_EQ(
        apply_payload(osc,
                      payload_of("OSC", {{"A_Knob_Of_Tomorrow", true, {1.0, 2.0}},
                                         {"Distort", false, {1}},
                                         {"Distort_Level", true, {inf}},
                                         {"OSC2_FACTOR", false, {3}},  // an integer where a real is
                                         {"Notes", true, {220.0, nan}}})),
        "");
    const struct {
        const char* field;
        int index;
        float value;
    } expected[] = {
        {"Volume", 0, find_param("OSC", "Volume")->def},
        {"Filter_HiCutOff", 0, find_param("OSC", "Filter_HiCutOff")->def},
        {"Step", 0, 7},
        {"Distort", 0, 1},
        {"Distort_Level", 0, find_param("OSC", "Distort_Level")->def},
        {"OSC2_FACTOR", 0, 3},
        {"Notes", 0, 220},
    };
    for (const auto& e : expected) {
        const FieldDesc& f = field(osc, e.field);
        const float got = f.type == FieldType::Int ? static_cast<float>(field_int(osc, f, e.index))
                                                   : field_real(osc, f, e.index);
        EXPECT_FLOAT_EQ(got, e.value) << e.field;
    }
    EXPECT_TRUE(std::isfinite(osc.Notes[1].get()));
}

// A state saved before a drum had velocities, noise or (in the window's banks) lengths of
// its own, by a payload without them or a ".sta" record, which cannot hold them: loaded
// over a drum that has them, the drum plays as a new one would, as the file was saved.
TEST(FieldPayload, FieldsAddedLaterStartAsInANewInstrumentWhereAStateLacksThem) {
    auto edited = [] {
        auto d = std::make_unique<TB808>();
        d->velocity(3) = 1;
        d->DRUM_NOISE = 0.75f;
        d->DRUM_NOISE_DECAY = 0.995f;
#if SYNTH_DESK
        d->Pattern_Lengths[0] = 16;
#endif
        return d;
    };
    auto check = [](TB808& d) {
        EXPECT_EQ(d.velocity(3).get(), 0);
        EXPECT_EQ(d.DRUM_NOISE.get(), 0.0f);
        EXPECT_EQ(d.DRUM_NOISE_DECAY.get(), find_param("TB808", "DRUM_NOISE_DECAY")->def);
        EXPECT_EQ(d.pattern_length(), 8);
    };
    auto by_payload = edited();
    ASSERT_EQ(apply_payload(*by_payload, payload_of("TB808", {{"Volume", true, {0.5}}})), "");
    check(*by_payload);
    TB808 saved;
    std::vector<uint8_t> record(static_cast<size_t>(record_fields(saved).record_size));
    FILE* f = fmemopen(record.data(), record.size(), "w");
    ASSERT_NE(f, nullptr);
    saved.save_state(f);
    std::fclose(f);
    auto by_record = edited();
    apply_state_record(*by_record, record.data(), record.size());
    check(*by_record);
}

TEST(FieldPayload, ValuesAreHeldWithinTheFieldsRange) {
    TB303 bass;
    ASSERT_EQ(apply_payload(bass, payload_of("TB303",
                                             {
                                                 {"Pattern_Size", false, {16}},
                                                     {"Step", false, {INT_MAX}},
                                                     {"Volume", true, {-1e30}},
                                                     {"Filter_Damping", true, {7.0}},
#if SYNTH_DESK
                                                     {"OSC_TYPE", false, {INT_MIN}},
#endif
                                                 {
                                                     "Phase", true, { 0.5 }
                                                 }
                                             })),
              "");
    EXPECT_EQ(bass.Pattern_Size, 16);
    EXPECT_EQ(bass.Step, 15);  // below Pattern_Size
    EXPECT_FLOAT_EQ(bass.Volume, static_cast<float>(-kRealLimit));
    EXPECT_FLOAT_EQ(bass.Filter_Damping, 1.0f);
#if SYNTH_DESK
    EXPECT_EQ(bass.OSC_TYPE, 1);
#endif
    EXPECT_FLOAT_EQ(bass.Phase, 0.5f);
}

TEST(FieldPayload, DamagedOrNewerPayloadsAreRefused) {
    const std::vector<uint8_t> good = payload_of("TB808", {{"Volume", true, {0.5}}});
    std::vector<uint8_t> cut(good.begin(), good.end() - 1);
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    std::vector<uint8_t> wrong_type = good;
    std::vector<uint8_t> too_many = payload_of("TB808", {{"Volume", true, {}}});
    too_many.at(too_many.size() - 4) = 0xff;  // claims 255 elements, has none
    wrong_type[good.size() - 9] = 7;
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } bad[] = {
        {"cut", cut},
        {"longer", longer},
        {"of another type", wrong_type},
        {"newer", payload_of("TB808", {{"Volume", true, {0.5}}}, 2)},
        {"too many elements", too_many},
    };
    TB808 drum;
    drum.Volume = 0.25f;
    EXPECT_EQ(apply_payload(drum, good), "");
    for (const auto& b : bad) {
        FieldPayload payload;
        EXPECT_NE(decode_fields(b.bytes.data(), b.bytes.size(), &payload), "") << b.what;
    }
}

// A rack's tempo is checked before anything is applied.
TEST(RackTempo, OutsideTheTablesRangeIsRefusedWithTheReason) {
    TestRack rack;
    BPM = 133;
    const std::vector<uint8_t> good = encode_rack(rack.list, 133);
    // The TMPO section's word: after the magic, the version and the PROG section.
    const size_t at = 12 + 8 + std::string(rack_program()).size() + 8;
    const struct {
        int bpm;
        bool loads;
    } cases[] = {{INT_MAX, false},  {INT_MIN, false},  {0, false},
                 {-1, false},       {-133, false},     {kTempoMax + 1, false},
                 {kTempoMin, true}, {kTempoMax, true}, {100, true}};
    for (const auto& c : cases) {
        std::vector<uint8_t> file = good;
        for (int i = 0; i < 4; ++i)
            file.at(at + i) = static_cast<uint8_t>(static_cast<uint32_t>(c.bpm) >> (8 * i));
        RackImage image;
        const std::string why = decode_rack(file.data(), file.size(), &image);
        if (c.loads) {
            EXPECT_EQ(why, "") << c.bpm;
            EXPECT_EQ(image.bpm, c.bpm);
        } else {
            EXPECT_EQ(why, "its tempo of " + std::to_string(c.bpm) + " BPM is outside 1 .. 999")
                << c.bpm;
        }
    }
    // What the keys reach beyond the range is saved as its nearest end, so a file saved
    // always loads.
    RackImage image;
    const std::vector<uint8_t> low = encode_rack(rack.list, -5);
    ASSERT_EQ(decode_rack(low.data(), low.size(), &image), "");
    EXPECT_EQ(image.bpm, kTempoMin);
}

using RecoveryTempo = InTempDir;

// A recovery rack is a rack file: one with a tempo out of range is refused as well, and the
// rack keeps what it had.
TEST_F(RecoveryTempo, OutsideTheRangeIsNotRestored) {
    TestRack rack;
    BPM = 133;
    std::vector<uint8_t> file = encode_rack(rack.list, 133);
    const size_t at = 12 + 8 + std::string(rack_program()).size() + 8;
    for (int i = 0; i < 4; ++i) file.at(at + i) = static_cast<uint8_t>(0x7fffffffu >> (8 * i));
    ASSERT_EQ(mkdir("kept", 0700), 0);
    FILE* f = std::fopen((std::string("kept/") + rack_program() + ".rack").c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    RackKeeper keeper(rack.list, "kept");
    ASSERT_TRUE(keeper.kept());
    EXPECT_NE(keeper.restore().find("its tempo of 2147483647 BPM is outside 1 .. 999"),
              std::string::npos);
    EXPECT_EQ(BPM, 133);
}

}  // namespace
}  // namespace SYNTH_NS

namespace SYNTH_NS {
namespace {

// The declaration of the fields and the parameter table agree: a field declared as a
// parameter has its row (its range and default), and every knob and switch is a field.
TEST(FieldRoles, ParametersAreTheTablesRows) {
    for (Kind k : kKinds) {
        const auto inst = make(k);
        for (const FieldDesc& f : record_fields(*inst)) {
            if (f.name[0] == '\0') continue;
            const ParamRow* row = find_param(inst->kind_name, f.name);
            EXPECT_EQ(f.role == FieldRole::Param, row != nullptr && !row->is_step())
                << inst->kind_name << " " << f.name;
        }
        for (const ParamRow* row : param_rows(inst->kind_name)) {
            if (row->is_step()) continue;
            EXPECT_NE(record_fields(*inst).find(row->field), nullptr) << row->field;
        }
    }
}

}  // namespace
}  // namespace SYNTH_NS
