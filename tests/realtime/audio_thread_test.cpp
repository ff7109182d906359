// The audio threads neither allocate nor lock: the window's rack plays for several
// seconds as a user plays it, with MIDI (rack_scenario.h), while audio_thread_hook counts
// every allocation and lock taken on the thread that renders: the sound layer's mixing
// thread (on NoSound), then JACK's process thread (on the private server that on_jack.sh
// starts; skipped without one), then that thread again in a Link session (inside a
// private network namespace only).
//
// RT_SECONDS sets the length of each run (4 s by default); RT_CENSUS=1 prints the counts
// without judging them (the census of the audio threads over a minute of play).
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "audio_thread_hook.h"
#include "engine/transport/sync_state.h"
#include "rack/link/session.h"
#include "rack_scenario.h"
#include "tests/link/private_netns.h"

namespace desk {
namespace {

// The watch itself: a marked thread's allocation and lock are counted, the same on an
// unmarked thread are not (a watch that sees nothing would pass every test below).
TEST(AudioThreadHook, CountsOnlyWhatMarkedThreadsDo) {
    audio_thread_hook::prepare();
    audio_thread_hook::reset();
    std::mutex m;
    auto offend = [&m](bool marked) {
        if (marked) audio_thread_hook::mark_audio_thread();
        std::vector<int> v(100);  // operator new, then delete
        std::lock_guard<std::mutex> hold(m);
        v[0] = 1;
    };
    std::thread(offend, false).join();
    EXPECT_EQ(audio_thread_hook::counts().allocations, 0);
    EXPECT_EQ(audio_thread_hook::counts().locks, 0);
    std::thread(offend, true).join();
    // The two of the vector, and std::thread's own free of its start record on the way out.
    EXPECT_EQ(audio_thread_hook::counts().allocations, 3);
    EXPECT_EQ(audio_thread_hook::counts().locks, 1);
    audio_thread_hook::reset();
}

class AudioThread : public RackScenario {
  protected:
    void SetUp() override {
        RackScenario::SetUp();
        audio_thread_hook::prepare();
        probe_.on_block = audio_thread_hook::mark_audio_thread;  // from the first block on
    }
    // Plays the rack for RT_SECONDS with the watch on, then judges what it counted. In a
    // Link session the session drives the tempo, not the scenario's MIDI clock.
    // `judged` false leaves the judging of the counts to the caller.
    void play_watched(const char* thread, bool linked = false, bool judged = true) {
        play();
        Interface ui;
        // A device library may set up what it keeps for the thread on its first writes.
        if (warm_up_ > 0) ui.play(rack_, warm_up_);
        audio_thread_hook::reset();
        ui.play(rack_, run_seconds());
        const audio_thread_hook::Counts c = audio_thread_hook::counts();
        std::printf("%s: %ld blocks, %ld allocations, %ld locks\n", thread, probe_.calls.load(),
                    c.allocations, c.locks);
        stop();
        if (linked) {
            EXPECT_GT(probe_.calls.load(), 100);
            EXPECT_EQ(sync_source(), SyncSource::Link);
        } else {
            expect_the_rack_played(ui);
        }
        if (std::getenv("RT_CENSUS") != nullptr || !judged) return;
        EXPECT_EQ(c.allocations, 0);
        EXPECT_EQ(c.locks, 0);
        if (c.allocations + c.locks > 0) audio_thread_hook::print_first_offence(stdout);
    }

    double warm_up_ = 0;  // seconds played before the count starts
};

TEST_F(AudioThread, MixingThreadNeitherAllocatesNorLocks) {
    open_nosound();
    play_watched("mixing thread");
}

// On a device the mixing thread also writes to it. The sound daemon's client library and
// ALSA's plug-ins take their own mutexes inside every write (its main loop, the plug-in's
// stream lock): those are theirs and are counted, not judged. Allocations are judged.
void expect_device_census(const char* output) {
    const audio_thread_hook::Counts c = audio_thread_hook::counts();
    std::printf("%s: %ld allocations, %ld locks of the library\n", output, c.allocations, c.locks);
    EXPECT_EQ(c.allocations, 0);
    if (c.allocations > 0) audio_thread_hook::print_first_allocation(stdout);
}

TEST_F(AudioThread, MixingThreadOnTheSoundDaemonAllocatesNothing) {
    if (std::getenv("PULSE_CENSUS") == nullptr)
        GTEST_SKIP() << "needs a PulseAudio server (on_pulse.sh)";
    open_device(FSOUND_OUTPUT_ESD);
    play_watched("mixing thread on PulseAudio", false, false);
    expect_device_census("PulseAudio");
}

// ALSA's "default" here is its PulseAudio plug-in, which makes its per-thread records on
// the thread's first writes (29 allocations, however long it then plays): counted from
// the second second on, the mixing thread allocates nothing.
TEST_F(AudioThread, MixingThreadOnAlsaAllocatesNothing) {
    if (std::getenv("PULSE_CENSUS") == nullptr)
        GTEST_SKIP() << "needs ALSA's default device (on_pulse.sh)";
    warm_up_ = 1.0;
    open_device(FSOUND_OUTPUT_ALSA);
    play_watched("mixing thread on ALSA", false, false);
    expect_device_census("ALSA");
}

TEST_F(AudioThread, JackProcessThreadNeitherAllocatesNorLocks) {
    if (std::getenv("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs a JACK server (on_jack.sh)";
    open_jack();
    play_watched("JACK process thread");
}

// In a Link session the process thread also reads and writes the session's timeline
// (Link's audio-thread calls) in every block. Link runs only inside a private network
// namespace (tests/link/in_netns.sh).
TEST_F(AudioThread, JackProcessThreadInLinkSessionNeitherAllocatesNorLocks) {
    if (std::getenv("JACK_DEFAULT_SERVER") == nullptr)
        GTEST_SKIP() << "needs a JACK server (on_jack.sh)";
    if (!link_test::in_private_network_namespace())
        GTEST_SKIP() << "needs a private network namespace";
    link_sync::join();
    open_jack();
    play_watched("JACK process thread in a Link session", true);
    link_sync::leave();
}

}  // namespace
}  // namespace desk
