// Recording and playing knob moves across the program's threads, under ThreadSanitizer:
// the audio thread renders (playing the lanes, stamping the moves), the recorder's thread
// pumps them into the lanes, and the interface thread moves knobs through the sound edits,
// clears, undoes and loads lanes, all at once. No race, no lost lane structure.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/compose/automation_player.h"
#include "engine/compose/sound_edits.h"
#include "engine/tables/param_table.h"
#include "engine/transport/play_state.h"

namespace SYNTH_NS {
namespace {

TEST(AutomationThreads, RecordPlayClearAndUndoAtOnce) {
    INSTRUMENT::num = 0;
    TB303 bass;
    OSC osc;
    std::vector<INSTRUMENT*> rack{&bass, &osc};
    automation::set_rack(rack);
    set_play_state(PlayState::Playing);
    automation::set_recording(true);
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        static uint8_t buf[4096];
        while (!stop.load())
            for (INSTRUMENT* i : rack) i->callback(nullptr, buf, sizeof buf, nullptr);
    });
    std::thread recorder([&] {
        while (!stop.load()) automation::pump();
    });
    const ParamRow& cut = *find_param("TB303", "Filter_HiCutOff");
    const ParamRow& volume = *find_param("OSC", "Volume");
    synth::Automation loaded;
    loaded.set_lane({0, 1, "Volume"}, {{0, 0.25f}, {512, 0.75f}});
    for (int n = 0; n < 3000; ++n) {
        sound_edits().edit(bass, [&] { (n % 40 < 20 ? cut.raise : cut.lower)(bass); });
        sound_edits().edit(osc, [&] { (n % 2 == 0 ? volume.raise : volume.lower)(osc); });
        if (n % 500 == 250) automation::clear_param(0, 0, "Filter_HiCutOff");
        if (n % 500 == 300) automation::undo();
        if (n % 700 == 0) automation::replace(loaded);
        if (n % 100 == 0) (void)automation::lanes();
    }
    stop = true;
    audio.join();
    recorder.join();
    // The moves still waiting are stamped by one more block (this thread now the audio
    // thread, after the join) and taken into the lanes.
    static uint8_t last[1024];
    bass.callback(nullptr, last, sizeof last, nullptr);
    automation::set_recording(false);
    automation::pump();
    const synth::Automation lanes = automation::lanes();
    EXPECT_FALSE(lanes.empty());
    for (const auto& [key, lane] : lanes.lanes())
        for (size_t p = 1; p < lane.size(); ++p)
            EXPECT_LT(lane[p - 1].tick, lane[p].tick) << key.field;
    automation::replace({});
    automation::set_rack({});
}

}  // namespace
}  // namespace SYNTH_NS
