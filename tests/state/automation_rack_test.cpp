// The automation lanes in rack files: they come back from a saved rack (a lane of a
// parameter no instrument has included), a rack without lanes writes no section and
// loads with none, the bytes the recovery rack writes hold them, and a damaged section
// refuses the whole file with the lanes left as they were.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/compose/automation_codec.h"
#include "engine/compose/automation_player.h"
#include "rack_helpers.h"
#include "storage/rack_file.h"
#include "temp_dir.h"

namespace SYNTH_NS {
namespace {

synth::Automation two_lanes() {
    synth::Automation a;
    a.set_lane({0, 1, "Filter_HiCutOff"}, {{0, 1200.0f}, {512, 900.0f}, {4096, 300.0f}});
    a.set_lane({2, 4, "Volume"}, {{0, 0.5f}, {77, 0.25f}});
    a.set_lane({1, 0, "A_PARAMETER_OF_A_LATER_RELEASE"}, {{5, 1.0f}});
    return a;
}

size_t find_tag(const std::vector<uint8_t>& bytes, const char* tag) {
    const std::string all(bytes.begin(), bytes.end());
    return all.find(tag);
}

std::vector<uint8_t> read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AutomationRack : public InTempDir {
  protected:
    void TearDown() override {
        automation::replace({});
        automation::set_rack({});
        InTempDir::TearDown();
    }
};

TEST_F(AutomationRack, LanesComeBackFromASavedRack) {
    TestRack a;
    automation::set_rack(a.list);
    automation::replace(two_lanes());
    ASSERT_EQ(save_rack("song.rack", a.list), "");
    automation::replace({});
    TestRack b;
    automation::set_rack(b.list);
    ASSERT_EQ(load_rack("song.rack", b.list), "");
    EXPECT_EQ(automation::lanes(), two_lanes());
    EXPECT_FALSE(automation::undo()) << "a loaded rack's lanes have no past";
}

TEST_F(AutomationRack, ARackWithoutLanesLoadsWithNone) {
    TestRack a;
    automation::set_rack(a.list);
    ASSERT_EQ(save_rack("plain.rack", a.list), "");
    EXPECT_EQ(find_tag(read_file("plain.rack"), "AUTO"), std::string::npos);
    automation::replace(two_lanes());
    ASSERT_EQ(load_rack("plain.rack", a.list), "");
    EXPECT_TRUE(automation::lanes().empty());
}

TEST_F(AutomationRack, TheRecoveryRacksBytesHoldTheLanes) {
    TestRack a;
    automation::set_rack(a.list);
    automation::replace(two_lanes());
    const std::vector<uint8_t> bytes = encode_rack(a.list, 128);  // what the recovery writer keeps
    automation::replace({});
    RackImage image;
    ASSERT_EQ(decode_rack(bytes.data(), bytes.size(), &image), "");
    ASSERT_EQ(check_fits(image, a.list), "");
    apply_rack(image, a.list);
    EXPECT_EQ(automation::lanes(), two_lanes());
}

TEST_F(AutomationRack, ADamagedSectionRefusesTheFileAndKeepsTheLanes) {
    TestRack a;
    automation::set_rack(a.list);
    automation::replace(two_lanes());
    ASSERT_EQ(save_rack("song.rack", a.list), "");
    const std::vector<uint8_t> good = read_file("song.rack");
    const size_t at = find_tag(good, "AUTO");
    ASSERT_NE(at, std::string::npos);
    const struct {
        const char* name;
        size_t offset;  // from the section's payload
        uint8_t byte;
    } cases[] = {{"a newer version", 0, 9},
                 {"a lane count past its end", 7, 0x7f},
                 {"an empty parameter name", 16, 0}};
    for (const auto& c : cases) {
        std::vector<uint8_t> bad = good;
        bad[at + 8 + c.offset] = c.byte;
        std::ofstream("bad.rack", std::ios::binary)
            .write(reinterpret_cast<const char*>(bad.data()),
                   static_cast<std::streamsize>(bad.size()));
        const std::string why = load_rack("bad.rack", a.list);
        EXPECT_NE(why.find("automation"), std::string::npos) << c.name << ": " << why;
        EXPECT_EQ(automation::lanes(), two_lanes()) << c.name;
    }
}

}  // namespace
}  // namespace SYNTH_NS
