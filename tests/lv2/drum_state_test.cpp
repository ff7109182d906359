// A drum plugin's velocities, noise and pattern lengths: the noise knobs are ports of
// their own, and the velocities and lengths, which have no port, go through the plugin's
// saved state into a fresh instance and sound there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/instrument.h"
#include "engine/tables/field_payload.h"
#include "engine/voices/drum_velocity.h"
#include "plugin_host.h"
#include "saved_fields.h"

namespace {

using lv2test::PluginHost;

// The state record with the drum's first pattern edited: hits on steps 1 and 9 of a
// 16-step pattern, step 1 accented.
std::vector<uint8_t> edited(const std::vector<uint8_t>& record, int32_t level) {
    desk::FieldPayload payload;
    EXPECT_EQ(desk::decode_fields(record.data(), record.size(), &payload), "");
    desk::TB808 drum;
    desk::apply_fields(drum, payload);
    for (int s = 0; s < 16; ++s) drum.Patterns[0][s] = s == 0 || s == 8 ? 1 : 0;
    drum.Velocities[0][0] = level;
    drum.Pattern_Lengths[0] = 16;
    drum.Step = 0;
    drum.Step_Sample = 0;
    return desk::encode_fields(drum);
}

float peak(const std::vector<float>& v, size_t from, size_t n) {
    float p = 0.0f;
    for (size_t k = from; k < from + n && k < v.size(); ++k) p = std::max(p, std::fabs(v[k]));
    return p;
}

TEST(Lv2Drum, VelocitiesLengthsAndNoiseGoThroughTheStateAndSound) {
    PluginHost first("TB808");
    first.set("drum_noise", 0.25f);
    first.set("drum_noise_decay", 0.9995f);
    first.render(64, 64);
    const std::vector<uint8_t> record = edited(first.save_record(), synth::kVelocityAccent);

    PluginHost second("TB808");
    ASSERT_TRUE(second.restore_record(record));
    const std::vector<uint8_t> again = second.save_record();
    for (const char* name : {"Velocities", "Pattern_Lengths"})
        EXPECT_EQ(lv2test::saved_words(again, name, 1), lv2test::saved_words(record, name, 1))
            << name;
    EXPECT_EQ(lv2test::saved_words(again, "Velocities", 1)[0],
              static_cast<uint32_t>(synth::kVelocityAccent));
    EXPECT_EQ(lv2test::saved_words(again, "Pattern_Lengths", 1)[0], 16u);
    EXPECT_EQ(lv2test::saved_reals(again, "DRUM_NOISE"), std::vector<float>{0.25f});

    // Heard: the accented first step against the same step plain, the ninth alike in both,
    // and the pattern's sixteen steps (of 4974 frames) before it starts again.
    PluginHost plain("TB808");
    ASSERT_TRUE(plain.restore_record(edited(first.save_record(), synth::kVelocityNormal)));
    const int step = 4974;
    second.set("drum_noise", 0.0f);
    plain.set("drum_noise", 0.0f);
    const std::vector<float> loud = second.render(17 * step, 1024);
    const std::vector<float> flat = plain.render(17 * step, 1024);
    EXPECT_NEAR(peak(loud, 0, step) / peak(flat, 0, step), 1.3f, 0.01f);
    EXPECT_EQ(peak(loud, 8 * step, step), peak(flat, 8 * step, step));
    EXPECT_EQ(peak(loud, 4 * step, step), 0.0f);
    EXPECT_GT(peak(loud, 16 * step, step), 0.0f);
}

}  // namespace
