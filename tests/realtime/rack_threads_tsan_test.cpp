// The window's rack played as a user plays it, with MIDI and the notice queues
// (rack_scenario.h), on the mixing thread and on JACK's process thread (on the private
// server that on_jack.sh starts; skipped without one): under
// ThreadSanitizer, the JACK output, the MIDI sink, the tempo and the notice hand-over
// must be free of races with the interface thread.
#include <cstdlib>

#include "rack_scenario.h"

namespace desk {
namespace {

class RackThreads : public RackScenario {
protected:
    void play_for_a_while() {
        play();
        Interface ui;
        ui.play(rack_, run_seconds());
        stop();
        expect_the_rack_played(ui);
    }
};

TEST_F(RackThreads, OnTheMixingThread) {
    open_nosound();
    play_for_a_while();
}

TEST_F(RackThreads, OnJacksProcessThread) {
    if (std::getenv("JACK_DEFAULT_SERVER") == nullptr) GTEST_SKIP() << "needs a JACK server (on_jack.sh)";
    open_jack();
    play_for_a_while();
}

}  // namespace
}  // namespace desk
