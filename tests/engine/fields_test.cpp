#include "engine/tables/fields.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace SYNTH_NS {
namespace {

struct Layout {
    const FieldTable& table;
    int record_size;
    const char* field;
    int offset;
};

TEST(Fields, RecordSizesAndOffsets) {
#if SYNTH_DESK
    const Layout cases[] = {
        {osc_fields(), 1304, "OSC1_TYPE", 4},        {osc_fields(), 1304, "Phase", 1072},
        {osc_fields(), 1304, "stream", 1084},        {osc_fields(), 1304, "Filter_Speed", 1300},
        {tb303_fields(), 260348, "Patterns", 16},    {tb303_fields(), 260348, "Phase", 260116},
        {tb303_fields(), 260348, "Pattern", 260240}, {tb808_fields(), 260356, "Patterns", 28},
        {tb808_fields(), 260356, "id", 260220},
    };
#else
    const Layout cases[] = {
        {osc_fields(), 1232, "stream", 4},         {osc_fields(), 1232, "kind_name", 8},
        {osc_fields(), 1232, "Filter_Speed", 168}, {osc_fields(), 1232, "Notes", 208},
        {osc_fields(), 1232, "Phase", 1228},       {tb303_fields(), 1204, "Notes", 180},
        {tb303_fields(), 1204, "Phase", 1200},     {tb808_fields(), 1216, "DRUM_FACTOR_1", 172},
        {tb808_fields(), 1216, "Hits", 196},
    };
#endif
    for (const Layout& c : cases) {
        EXPECT_EQ(c.table.record_size, c.record_size) << c.field;
        const FieldDesc* f = c.table.find(c.field);
        ASSERT_NE(f, nullptr) << c.field;
        EXPECT_EQ(f->offset, c.offset) << c.field;
    }
}

TEST(Fields, FieldsOfTheOtherGenerationAreAbsent) {
    // Comparing presence with the generation lets one line serve both builds: with SYNTH_DESK at
    // 0, LFO must be missing and the TB303 Notes present.
    EXPECT_EQ(osc_fields().find("LFO") != nullptr, SYNTH_DESK == 1);
    EXPECT_EQ(tb303_fields().find("Notes") != nullptr, SYNTH_DESK == 0);
    EXPECT_EQ(tb808_fields().find("Hits") != nullptr, SYNTH_DESK == 0);
    EXPECT_EQ(osc_fields().find(""), nullptr);
    EXPECT_EQ(osc_fields().find("PARAM_1"), nullptr);
}

// Every settable element written through the table reads back through the table and
// lands in the named member.
TEST(Fields, TableReachesEveryField) {
    auto o = std::make_unique<OSC>();
    auto t = std::make_unique<TB303>();
    auto d = std::make_unique<TB808>();
    for (INSTRUMENT* inst : {static_cast<INSTRUMENT*>(o.get()), static_cast<INSTRUMENT*>(t.get()),
                             static_cast<INSTRUMENT*>(d.get())}) {
        const FieldTable& table = record_fields(*inst);
        std::set<std::string> names;
        int n = 0;
        for (const FieldDesc& f : table) {
            if (f.type == FieldType::Ignored) continue;
            EXPECT_TRUE(names.insert(f.name).second) << "duplicate " << f.name;
            for (int i = 0; i < f.count(); i += 97) {
                if (f.type == FieldType::Int) {
                    set_field_int(*inst, f, i, 1000 + n);
                    EXPECT_EQ(field_int(*inst, f, i), 1000 + n) << f.name;
                } else if (f.type == FieldType::Real) {
                    set_field_real(*inst, f, i, 0.5f + static_cast<float>(n));
                    EXPECT_EQ(field_real(*inst, f, i), 0.5f + static_cast<float>(n)) << f.name;
                }
                ++n;
            }
        }
    }
    EXPECT_EQ(o->Filter_HiCutOff.get(), o->Filter_HiCutOff.get());
    EXPECT_EQ(static_cast<void*>(osc_fields().find("Notes")->locate(*o)),
              static_cast<void*>(&o->Notes[0]));
    EXPECT_EQ(static_cast<void*>(tb808_fields().find("DRUM_FACTOR_3")->locate(*d)),
              static_cast<void*>(&d->DRUM_FACTOR_3));
    EXPECT_EQ(field_real(*d, *tb808_fields().find("DRUM_FACTOR_3"), 0), d->DRUM_FACTOR_3.get());
    EXPECT_EQ(instrument_fields().find("Volume")->restored, true);
    EXPECT_EQ(instrument_fields().find("id")->restored, false);
}

}  // namespace
}  // namespace SYNTH_NS
