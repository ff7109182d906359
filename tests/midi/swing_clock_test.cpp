// The clock sent to others stays straight while the rack swings: fed the first
// instrument's step clock at every period as the rack feeds it (the frames of the straight
// sixteenth played, straight_into_step), its pulses fall every sixth of a straight step.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/instrument.h"
#include "engine/transport/external_control.h"
#include "rack/midi/clock_out.h"

namespace SYNTH_NS {
namespace {

TEST(SwingClockOut, PulsesStayEvenlySpacedAtSwing66) {
    for (int swing : {50, 66, 75}) {
        TB808 drum;
        drum.Power = 1;
        drum.Swing = swing;
        const int32_t step = midi::whole_step_frames(drum.NoteDur);  // 4974 at 133 BPM
        midi::ClockOut out;
        out.start();
        std::vector<uint8_t> buf(4 * 1000);
        std::vector<int64_t> pulses;
        midi::OutEvent events[32];
        for (int64_t t = 0; t < 16 * step; t += 1000) {
            const midi::StepPhase phase{straight_into_step(drum), step};
            const int n = out.period(1000, phase, events, 32);
            for (int k = 0; k < n; ++k)
                if (events[k].byte == 0xF8) pulses.push_back(t + events[k].frame);
            drum.callback(nullptr, buf.data(), static_cast<int>(buf.size()), nullptr);
        }
        ASSERT_GE(pulses.size(), 16u * 6) << swing;
        for (size_t p = 0; p < pulses.size(); ++p) {
            const auto s = static_cast<int64_t>(p / 6), k = static_cast<int64_t>(p % 6);
            EXPECT_EQ(pulses[p], s * step + k * step / 6) << swing << " pulse " << p;
        }
    }
}

}  // namespace
}  // namespace SYNTH_NS
