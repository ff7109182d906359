// The five instruments play on NoSound while the main thread turns their knobs, as a
// user does: the shared fields must be race-free under ThreadSanitizer.
#include <vector>

#include "engine/transport/tempo_owner.h"
#include "nosound.h"
#include "rack/streams.h"
#include "term_rack.h"

namespace {

TEST_F(NoSound, MainThreadChangesFieldsWhileFiveInstrumentsPlay) {
    term::BPM = 133;
    TermRack rack;
    rack.start();
    auto& [tb303_a, tb303_b, tb808_a, tb808_b, osc, list, channels] = rack;

    int net = 0;  // tempo asked for
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    for (int turn = 0; std::chrono::steady_clock::now() < end; ++turn) {
        for (term::INSTRUMENT* i : list) {
            i->set_Power_Toggle();
            i->set_Volume_Raise();
            i->set_Filter_Toggle();
            i->set_Filter_HiCutOff_Raise();
            i->set_Distort_Toggle();
            i->set_Enveloppe_Toggle();
            i->set_Enveloppe_Level_Lower();
        }
        osc.Notes[turn % 8] = 220.0f + static_cast<float>(turn % 5);
        tb303_a.Notes[turn % 16] = 110.0f;
        tb808_a.Hits[turn % 8] = turn % 2;
        term::request_tempo_change(turn % 2 == 0 ? 1 : -1);  // applied by the mixing thread
        net += turn % 2 == 0 ? 1 : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 5);
    EXPECT_TRUE(eventually([&] { return term::BPM.get() == 133 + net; }))
        << "the tempo keys were not applied";
    testing::internal::CaptureStdout();
    term::close_streams(list);
    testing::internal::GetCapturedStdout();
}

}  // namespace
