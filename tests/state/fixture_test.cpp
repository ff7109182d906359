// Files written by an earlier release (fixtures/, values in fixture_values.h) load, to the
// values they were written with, in every later one: state records of each kind, both
// programs' racks and a recovery rack. A state record loaded and saved again is the same
// file, byte for byte.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/transport/tempo.h"
#include "fixture_apply.h"
#include "rack_helpers.h"
#include "storage/rack_file.h"
#include "storage/recovery.h"
#include "storage/state_load.h"
#include "temp_dir.h"

namespace SYNTH_NS {
namespace {

const std::string kDir = SYNTH_FIXTURES;
const std::string kGen = SYNTH_DESK ? "desk" : "term";

std::vector<uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every known value of the instrument's kind, as the fixture's writer put it.
// The racks' own Volume replaces the known one, and a rack's tempo its step length.
void expect_fixture_values(INSTRUMENT& inst, const std::string& what, bool in_rack = false) {
    each_fixture_value(inst.kind_name, [&](const fixture::Value& v) {
        if (in_rack && (v.field == std::string("Volume") || v.field == std::string("NoteDur")))
            return;
        EXPECT_FLOAT_EQ(fixture_value(inst, v), v.value)
            << what << " " << v.field << "[" << v.index << "]";
    });
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

TEST(Fixtures, StateRecordsOfEachKindLoadAndSaveAgainByteForByte) {
    for (Kind k : kKinds) {
        INSTRUMENT::num = 0;
        auto inst = make(k);
        const std::string path = kDir + "/" + kGen + "_" + lower(inst->kind_name) + ".sta";
        ASSERT_EQ(load_state_record(*inst, path), "") << path;
        expect_fixture_values(*inst, path);
        EXPECT_TRUE(save_bytes(*inst) == file_bytes(path)) << path << " saves as another file";
    }
}

void expect_rack(TestRack& rack, const std::string& what) {
    for (INSTRUMENT* i : rack.list) {
        expect_fixture_values(*i, what, true);
        EXPECT_FLOAT_EQ(i->Volume, static_cast<float>(i->id + 1) / 8.0f) << what << " id " << i->id;
        EXPECT_EQ(i->NoteDur.get(), synth::note_duration(Frequency, BPM.get()))
            << what << " id " << i->id;
    }
}

TEST(Fixtures, ARackOfThisProgramLoads) {
    TestRack rack;
    BPM = 133;
    const std::string path = kDir + "/" + kGen + ".rack";
    ASSERT_EQ(load_rack(path, rack.list), "");
    EXPECT_EQ(BPM, SYNTH_DESK ? fixture::kDeskRackTempo : fixture::kTermRackTempo);
    expect_rack(rack, path);
    BPM = 133;
}

#if !SYNTH_DESK
using FixtureRecovery = InTempDir;

TEST_F(FixtureRecovery, ARecoveryRackIsOfferedAndRestored) {
    std::filesystem::create_directory("kept");
    std::filesystem::copy_file(kDir + "/recovery_synthterm.rack", "kept/synthterm.rack");
    TestRack rack;
    BPM = 133;
    RackKeeper keeper(rack.list, "kept");
    ASSERT_TRUE(keeper.kept());
    ASSERT_EQ(keeper.restore(), "");
    EXPECT_EQ(BPM, fixture::kRecoveryTempo);
    expect_rack(rack, "the recovery rack");
    BPM = 133;
}
#endif

}  // namespace
}  // namespace SYNTH_NS
