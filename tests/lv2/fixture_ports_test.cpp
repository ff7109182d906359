// What hosts keep of the plugins must stay readable: a project's plugin state saved by an
// earlier release restores to the values it held, and the ports keep their indexes (a
// host's session names ports by index: new ports are only ever added after these).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../state/fixture_values.h"
#include "engine/tables/field_payload.h"
#include "engine/tables/fields.h"
#include "plugin_host.h"
#include "plugins/lv2/ports.h"
#include "storage/state_load.h"

namespace {

using lv2test::PluginHost;

TEST(Lv2Fixture, AStateSavedByAnEarlierReleaseRestores) {
    std::ifstream in(std::string(SYNTH_FIXTURES) + "/lv2_tb303.state", std::ios::binary);
    const std::vector<uint8_t> earlier{std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>()};
    PluginHost host("TB303");
    ASSERT_TRUE(host.ok());
    ASSERT_TRUE(host.restore_record(earlier));
    // What the plugin holds now, read back through its own save.
    const std::vector<uint8_t> now = host.save_record();
    desk::TB303 probe;
    desk::FieldPayload payload;
    ASSERT_EQ(desk::decode_fields(now.data(), now.size(), &payload), "");
    desk::apply_fields(probe, payload);
    for (const auto& v : fixture::kLv2Tb303) {
        const desk::FieldDesc* f = desk::record_fields(probe).find(v.field);
        ASSERT_NE(f, nullptr) << v.field;
        const float got = f->type == desk::FieldType::Int
                              ? static_cast<float>(desk::field_int(probe, *f, 0))
                              : desk::field_real(probe, *f, 0);
        EXPECT_FLOAT_EQ(got, v.value) << v.field;
    }
}

// Every port of every plugin as the first release numbered them.
TEST(Lv2Ports, KeepTheirIndexes) {
    const std::vector<std::string> common = {
        "power",           "volume",          "lfo",         "lfo_param_1",
        "lfo_param_2",     "lfo_param_3",     "noise",       "noise_param_1",
        "noise_param_2",   "noise_param_3",   "distort",     "distort_level",
        "distort_param_1", "distort_param_2", "enveloppe",   "enveloppe_level",
        "filter",          "filter_hicutoff", "filter_level"};
    auto list = [&common](std::vector<std::string> head, std::vector<std::string> own) {
        head.insert(head.end(), common.begin(), common.end());
        head.insert(head.end(), own.begin(), own.end());
        return head;
    };
    const std::vector<std::string> banks = {"out_l", "out_r",   "events",
                                            "tempo", "pattern", "playing"};
    const struct {
        plugin::Kind kind;
        std::vector<std::string> symbols;
    } pinned[] = {
        {desk::find_kind("TB303"), list(banks, {"osc_type", "param_1", "param_2"})},
        {desk::find_kind("TB808"),
         list(banks, {"drum_factor_1", "drum_factor_2", "drum_factor_3", "drum_factor_4"})},
        {desk::find_kind("OSC"),
         list({"out_l", "out_r", "events", "tempo"},
              {"osc1_type", "osc2_type", "osc3_type", "osc1_toggle", "osc2_toggle", "osc3_toggle",
               "osc1_factor", "osc2_factor", "osc3_factor", "osc1_offset", "osc2_offset",
               "osc3_offset"})},
    };
    for (const auto& p : pinned) {
        const plugin::PortList& ports = plugin::plugin_ports(p.kind);
        ASSERT_GE(ports.size, static_cast<int>(p.symbols.size())) << plugin::kind_name(p.kind);
        for (size_t i = 0; i < p.symbols.size(); ++i)
            EXPECT_EQ(ports.ports[i].symbol, p.symbols[i])
                << plugin::kind_name(p.kind) << " port " << i;
    }
}

}  // namespace
