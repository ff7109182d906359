// Every kind's descriptor makes an instrument of that kind, knows it again, and hands out
// that kind's own record and rows (and none of another kind's).
#include "engine/tables/kinds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace SYNTH_NS {
namespace {

TEST(Kinds, EachDescriptorMakesKnowsAndDescribesItsOwnKind) {
    for (int n = 0; n < kKindCount; ++n) {
        const KindDescriptor& kind = all_kinds()[n];
        EXPECT_STREQ(kind.name, kParamKinds[n]);
        const auto made = kind.make();
        EXPECT_STREQ(made->kind_name, kind.name);
        EXPECT_EQ(kind_of(*made), &kind);
        EXPECT_EQ(find_kind(kind.name), &kind);
        EXPECT_EQ(&record_fields(*made), &kind.fields());
        EXPECT_EQ(&kind_param_rows(*made), &kind.rows());
        // The step cells are the last row of the record's pattern field, and the step
        // attribute cells the last row of theirs (another field kept only in racks, such as
        // a drum's velocities, has rows of steps too).
        for (const FieldDesc& f : kind.fields()) {
            if (f.columns != synth::kPatternSteps) continue;
            const bool attrs = std::strcmp(f.name, "Step_Attrs") == 0;
            if (!attrs && !f.in_record()) continue;
            EXPECT_EQ(f.rows, kind.patterns) << kind.name;
            ASSERT_TRUE(!attrs || kind.attrs != nullptr) << kind.name;
            void* last = attrs ? static_cast<void*>(kind.attrs(*made, kind.patterns - 1))
                         : kind.hits != nullptr
                             ? static_cast<void*>(kind.hits(*made, kind.patterns - 1))
                             : static_cast<void*>(kind.pitches(*made, kind.patterns - 1));
            EXPECT_EQ(last,
                      static_cast<char*>(f.locate(*made)) + 4 * (f.count() - synth::kPatternSteps));
            if (attrs) {
                EXPECT_EQ(f.type, FieldType::Int);
                EXPECT_FALSE(f.in_record()) << "a new field lives in keyed payloads only";
            } else {
                EXPECT_EQ(kind.hits != nullptr, f.type == FieldType::Int) << kind.name;
            }
        }
        for (int other = 0; other < kKindCount; ++other) {
            if (other != n) {
                EXPECT_FALSE(all_kinds()[other].is(*made)) << kind.name;
            }
        }
    }
    EXPECT_EQ(find_kind("TB909"), nullptr);
    EXPECT_EQ(find_kind(nullptr), nullptr);
}

}  // namespace
}  // namespace SYNTH_NS
