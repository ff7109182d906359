// The window's rack played as a user plays it, with MIDI and the notice queues
// (rack_scenario.h), on the mixing thread and on JACK's process thread (on the private
// server that on_jack.sh starts; skipped without one), there also in a Link session
// (inside a private network namespace only): under ThreadSanitizer, the JACK output, the
// MIDI sink, the tempo, the play state, the notice hand-over and the session's timeline
// must be free of races with the interface thread and Link's own threads.
#include <cstdlib>

#include "engine/transport/sync_state.h"
#include "rack/link/session.h"
#include "rack_scenario.h"
#include "tests/link/private_netns.h"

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
    if (std::getenv("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs a JACK server (on_jack.sh)";
    open_jack();
    play_for_a_while();
}

// The session drives the tempo here, not the scenario's MIDI clock, so only the blocks
// are counted, as the allocation watch does.
TEST_F(RackThreads, OnJacksProcessThreadInALinkSession) {
    if (std::getenv("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs a JACK server (on_jack.sh)";
    if (!link_test::in_private_network_namespace())
        GTEST_SKIP() << "needs a private network namespace";
    link_sync::join();
    open_jack();
    play();
    Interface ui;
    ui.play(rack_, run_seconds());
    stop();
    link_sync::leave();
    EXPECT_GT(probe_.calls.load(), 100);
    EXPECT_EQ(sync_source(), SyncSource::Link);
}

}  // namespace
}  // namespace desk
