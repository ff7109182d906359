// The parameter table against the instruments it describes: a row that disagreed with
// its field, its default or its operations would mislead every user of the table (the
// keys, the knobs, MIDI, the load limits, a plug-in's ports).
#include "engine/tables/param_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "engine/tables/fields.h"

namespace SYNTH_NS {
namespace {

// A kind other than OSC or TB303 gets a TB808, so a kind added to kParamKinds needs its own branch
// here.
std::unique_ptr<INSTRUMENT> make(const std::string& kind) {
    if (kind == "OSC") return std::make_unique<OSC>();
    if (kind == "TB303") return std::make_unique<TB303>();
    return std::make_unique<TB808>();
}

TEST(ParamTable, RowsAgreeWithTheirFieldsDefaultsAndOperations) {
    for (const char* kind : kParamKinds) {
        // Symbols must be unique within one kind; two kinds may use the same one.
        std::set<std::string> symbols;
        for (const ParamRow* row : param_rows(kind)) {
            // A new instrument for each row keeps one row's changes out of the next row's default
            // check.
            auto inst = make(kind);
            SCOPED_TRACE(std::string(kind) + " " + row->field);
            EXPECT_NE(record_fields(*inst).find(row->field), nullptr) << "not in the record";
            EXPECT_TRUE(symbols.insert(row->symbol).second) << "symbol used twice";
            for (const char* c = row->symbol; *c; ++c)
                EXPECT_TRUE(std::islower(*c) || std::isdigit(*c) || *c == '_') << row->symbol;
            // A step row covers a whole pattern, so only its last index is written and read back;
            // the default and the raise and lower checks are skipped.
            if (row->is_step()) {
                row->set(*inst, row->count - 1, 1.0f);
                EXPECT_EQ(row->get(*inst, row->count - 1), 1.0f);
                continue;
            }
            const float start = row->get(*inst, 0);
            EXPECT_EQ(start, row->def);
            EXPECT_TRUE(row->min <= row->def && row->def <= row->max);
            row->raise(*inst);
            const float raised = row->get(*inst, 0);
            if (row->type == ParamType::Toggle) {
                EXPECT_EQ(raised, 1.0f - start);
            } else if (row->type == ParamType::Enumeration) {
                // An enumeration wraps from its maximum to its minimum.
                EXPECT_EQ(raised, start == row->max ? row->min : start + 1.0f);
            } else {
                EXPECT_EQ(raised, start + row->step);
                row->lower(*inst);
                // Compared with raised - step rather than start, because adding and then
                // subtracting a float step need not give back the exact start.
                EXPECT_EQ(row->get(*inst, 0), raised - row->step);
            }
        }
    }
}

// A reader that keeps a row's field (a plug-in's readouts) must see what the getter gives,
// bit for bit, whatever the row's value: a row whose getter did more than read its field
// would show the host a wrong knob.
TEST(ParamTable, EveryKnobsFieldReadsAsItsGetter) {
    for (const char* kind : kParamKinds) {
        auto inst = make(kind);
        for (const ParamRow* row : param_rows(kind)) {
            SCOPED_TRACE(std::string(kind) + " " + row->field);
            const ParamField field = param_field(*inst, *row);
            EXPECT_EQ(field.at == nullptr, row->is_step());
            if (field.at == nullptr) continue;
            for (float v : {row->min, row->max, row->def, 0.5f * (row->min + row->max)}) {
                row->set(*inst, 0, v);
                const float got = row->get(*inst, 0), read = field.read();
                EXPECT_EQ(std::memcmp(&got, &read, sizeof got), 0) << v;
            }
        }
    }
}

// A controller two rows claimed would drive only the first of them.
TEST(ParamTable, EachControllerDrivesOneParameterOfAKind) {
    for (const char* kind : kParamKinds) {
        std::set<int> taken;
        for (const ParamRow* row : param_rows(kind))
            for (int cc = row->cc; row->cc != 0 && cc < row->cc + row->count; ++cc)
                EXPECT_TRUE(taken.insert(cc).second) << kind << " CC " << cc << " " << row->field;
    }
}

TEST(ParamTable, LookupsByKindAndField) {
    // An unknown kind still gets the common rows, but has none of its own.
    EXPECT_EQ(param_rows("nothing").size(), common_param_rows().size());
    EXPECT_TRUE(kind_param_rows("nothing").empty());
    EXPECT_EQ(param_rows("OSC").size(), common_param_rows().size() + kind_param_rows("OSC").size());
    ASSERT_NE(find_param("TB808", "DRUM_FACTOR_1"), nullptr);
    EXPECT_EQ(find_param("TB808", "DRUM_FACTOR_1")->cc, 20);
    EXPECT_EQ(find_param("OSC", "DRUM_FACTOR_1"), nullptr);
    EXPECT_EQ(find_param("TB303", "LFO") != nullptr, SYNTH_DESK == 1);
    TB808 d;
    // Comparing addresses shows that lookup by instrument and by name return the same list, not
    // equal copies.
    EXPECT_EQ(&kind_param_rows(d), &kind_param_rows("TB808"));
}

}  // namespace
}  // namespace SYNTH_NS
