// Control Change and Program Change on real instruments; built once per generation.
#include "rack/midi/cc_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/tables/fields.h"
#include "engine/tables/kinds.h"
#include "rack/midi/program_change.h"

namespace SYNTH_NS {
namespace {

// Every Int and Real element of an instrument's record, to see what a call changed.
std::vector<float> snapshot(INSTRUMENT& i) {
    std::vector<float> v;
    // Elements go in the order of the record's fields, so two snapshots of one instrument line up
    // and compare with ==.
    for (const FieldDesc& f : record_fields(i)) {
        for (int k = 0; k < f.count(); ++k) {
            if (f.type == FieldType::Int) v.push_back(static_cast<float>(field_int(i, f, k)));
            if (f.type == FieldType::Real) v.push_back(field_real(i, f, k));
        }
    }
    return v;
}

float field_value(INSTRUMENT& i, const char* name) {
    const FieldDesc* f = record_fields(i).find(name);
    EXPECT_NE(f, nullptr) << name;
    if (f == nullptr) return NAN;
    return f->type == FieldType::Int ? static_cast<float>(field_int(i, *f, 0))
                                     : field_real(i, *f, 0);
}

// Owns one instrument of each kind; the raw pointers that all() hands out are good only while the
// Rack lives.
struct Rack {
    std::unique_ptr<INSTRUMENT> tb303{new TB303}, tb808{new TB808}, osc{new OSC};
    std::vector<INSTRUMENT*> all() { return {tb303.get(), tb808.get(), osc.get()}; }
};

// The lowest and highest value a row may set, as the field holds it.
void row_limits(const CcRow& row, float& lo, float& hi) {
    // Switch and Hit rows take 0 and 1 whatever their lo and hi say; the comma puts both
    // assignments under the one if.
    lo = row.lo;
    hi = row.hi;
    if (row.mode == CcMode::Switch || row.mode == CcMode::Hit) lo = 0.0f, hi = 1.0f;
}

// Each single-controller row sets the field it names: value 0 gives the range's start,
// 127 its end, and values beyond 0..127 are clamped to those.
TEST(ControlChange, EveryRowSetsItsOwnFieldOverItsRange) {
    Rack rack;
    for (INSTRUMENT* inst : rack.all()) {
        const CcTable* own = kind_cc_table(*inst);
        ASSERT_NE(own, nullptr);
        ASSERT_EQ(own->kind, kind_of(*inst));  // its own kind's table, found through the descriptor
        for (const CcTable* table : {&common_cc_table(), own}) {
            for (const CcRow& row : *table) {
                if (row.count != 1) continue;
                float lo, hi;
                row_limits(row, lo, hi);
                const struct {
                    int value;
                    float expect;
                } cases[] = {{0, lo}, {127, hi}, {-40, lo}, {300, hi}};
                for (const auto& c : cases) {
                    ASSERT_TRUE(apply_cc(*inst, row.cc, c.value)) << row.name;
                    EXPECT_NEAR(field_value(*inst, row.name), c.expect, 1e-6f * std::fabs(c.expect))
                        << own->kind->name << " " << row.name << " value " << c.value;
                }
            }
        }
    }
}

TEST(ControlChange, VolumeOnSevenSilencesAtZero) {
    Rack rack;
    for (INSTRUMENT* inst : rack.all()) {
        struct Case {
            int value;
            float volume;
        };
        for (const Case c : {Case{0, 0.0f}, Case{127, 1.0f}, Case{64, 64.0f / 127.0f}}) {
            apply_cc(*inst, 7, c.value);
            EXPECT_FLOAT_EQ(inst->Volume.get(), c.volume) << inst->kind_name;
        }
    }
}

TEST(ControlChange, SwitchesTurnOnFromSixtyFour) {
    Rack rack;
    INSTRUMENT& i = *rack.tb303;
    i.Distort = 0;
    apply_cc(i, 83, 63);
    EXPECT_EQ(i.Distort.get(), 0);
    apply_cc(i, 83, 64);
    EXPECT_EQ(i.Distort.get(), 1);
    i.Filter = 2;  // a stray value from a state file
    // Value 0 has to write 0 over the 2, not flip or step the old value.
    apply_cc(i, 81, 0);
    EXPECT_EQ(i.Filter.get(), 0);
}

TEST(ControlChange, UnknownControllersChangeNothing) {
    Rack rack;
    INSTRUMENT bare;
    for (INSTRUMENT* inst : rack.all()) {
        const std::vector<float> before = snapshot(*inst);
        // 1 modulation, 64 sustain, 120 all sound off: none of ours. 23 is TB808 and OSC only,
        // 110 is past TB808's and OSC's steps.
        for (int cc : {0, 1, 64, 101, 120, 127, -1, 128})
            EXPECT_FALSE(apply_cc(*inst, cc, 100)) << inst->kind_name << " CC " << cc;
        // TB808 and OSC have eight steps, on controllers 102 to 109, so 110 is free there. TB303's
        // steps run on to 117 and include 110, so it is tried with 23 instead.
        const bool bass = std::strcmp(inst->kind_name, "TB303") == 0;
        EXPECT_FALSE(apply_cc(*inst, bass ? 23 : 110, 100)) << inst->kind_name;
        EXPECT_EQ(snapshot(*inst), before) << inst->kind_name;
    }
    EXPECT_TRUE(apply_cc(bare, 7, 0)) << "a bare instrument still has the common controls";
    EXPECT_FALSE(apply_cc(bare, 20, 0));
}

TEST(ControlChange, StepControllersSetNotesAndHits) {
    Rack rack;
    auto& bass = dynamic_cast<TB303&>(*rack.tb303);
#if SYNTH_DESK
    bass.Pattern = 5;  // the knobs edit the pattern playing
#endif
    apply_cc(bass, 102 + 15, 69);
    EXPECT_FLOAT_EQ(bass.cell(15), 440.0f);
    apply_cc(bass, 102 + 3, 81);
    EXPECT_FLOAT_EQ(bass.cell(3), 880.0f);
#if SYNTH_DESK
    EXPECT_FLOAT_EQ(bass.Patterns[5][3], 880.0f);
#endif
    auto& osc = dynamic_cast<OSC&>(*rack.osc);
    apply_cc(osc, 102 + 7, 57);
    EXPECT_FLOAT_EQ(osc.Notes[7], 220.0f);
    auto& drum = dynamic_cast<TB808&>(*rack.tb808);
    apply_cc(drum, 102 + 2, 127);
    EXPECT_EQ(drum.cell(2).get(), 1);
    apply_cc(drum, 102 + 2, 10);
    EXPECT_EQ(drum.cell(2).get(), 0);
}

// Through the next bar line, which takes the queued pattern.
void next_bar(INSTRUMENT& i) {
    i.recalculate_NoteDur();
    std::vector<unsigned char> bar(static_cast<size_t>(i.NoteDur.get() + 1) * 16 * 4);
    i.callback(nullptr, bar.data(), static_cast<int>(bar.size()), nullptr);
}

#if SYNTH_DESK
TEST(ControlChange, SelectorsSplitTheValuesEvenly) {
    Rack rack;
    auto& osc = dynamic_cast<OSC&>(*rack.osc);
    struct Case {
        int value, type;
    };
    for (const Case c :
         {Case{0, 1}, Case{42, 1}, Case{43, 2}, Case{85, 2}, Case{86, 3}, Case{127, 3}}) {
        apply_cc(osc, 27, c.value);
        EXPECT_EQ(osc.OSC2_TYPE.get(), c.type) << c.value;
    }
}

TEST(ProgramChange, QueuesPatternsWithinTheCount) {
    Rack rack;
    for (INSTRUMENT* inst : {rack.tb303.get(), rack.tb808.get()}) {
        inst->Pattern = 9;
        struct Case {
            int program;
            bool queued;
            int pattern;
        };
        for (const Case c : {Case{3, true, 3}, Case{0, true, 0}, Case{21, true, 21},
                             Case{22, false, 21}, Case{-1, false, 21}, Case{127, false, 21}}) {
            EXPECT_EQ(program_change(*inst, c.program), c.queued) << c.program;
            next_bar(*inst);
            EXPECT_EQ(inst->Pattern.get(), c.pattern) << inst->kind_name << " " << c.program;
        }
    }
    EXPECT_FALSE(program_change(*rack.osc, 1));
    EXPECT_EQ(rack.osc->Next_Pattern.get(), 0);
}
#else
// Every synthterm instrument, OSC too, takes the slots of its bank, on the bar line.
TEST(ProgramChange, QueuesSlotsOfTheBank) {
    Rack rack;
    for (INSTRUMENT* inst : rack.all()) {
        struct Case {
            int program;
            bool queued;
            int slot;
        };
        for (const Case c : {Case{3, true, 3}, Case{0, true, 0}, Case{15, true, 15},
                             Case{16, false, 15}, Case{-1, false, 15}, Case{127, false, 15}}) {
            EXPECT_EQ(program_change(*inst, c.program), c.queued) << c.program;
            next_bar(*inst);
            EXPECT_EQ(inst->playing_pattern(), c.slot) << inst->kind_name << " " << c.program;
        }
    }
}
#endif

}  // namespace
}  // namespace SYNTH_NS
