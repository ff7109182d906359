// A device that fails mid-play, on a scripted back-end: the streams go on at the
// clock's pace, the status says "lost", the same device is opened again off the mixing
// thread, and the mix goes back to it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "nosound.h"
#include "sound/fsound_stream.h"
#include "sound/mixer.h"

namespace {

using fsound::OutputState;

// The scripted server: while it is down every write fails and every open is refused.
struct Server {
    std::atomic<bool> up{true};
    std::atomic<int> open_ms{0};           // how long an open takes
    std::atomic<bool> writes_fail{false};  // up, but every device fails at once
    std::atomic<bool> hold_opens{false};   // opens wait until this is cleared (a hung server)
    std::atomic<int> opens_held{0};
    std::atomic<int> opens{0};
    std::atomic<int> closes{0};
    std::atomic<long> frames_written{0};
};
Server server;

struct FakeDevice : fsound::Device {};

std::vector<fsound::Driver> fake_drivers() { return {{"fake", "fake"}}; }
int fake_open(const std::string&, int, fsound::Device** device) {
    std::this_thread::sleep_for(std::chrono::milliseconds(server.open_ms.load()));
    if (server.hold_opens) {
        server.opens_held.fetch_add(1);
        while (server.hold_opens) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        server.opens_held.fetch_sub(1);
    }
    if (!server.up) return FMOD_ERR_INIT;
    server.opens.fetch_add(1);
    *device = new FakeDevice;
    return FMOD_ERR_NONE;
}
int fake_write(fsound::Device*, const int16_t*, int frames) {
    if (!server.up || server.writes_fail) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server.frames_written.fetch_add(frames);
    return 0;
}
void fake_close(fsound::Device* device) {
    server.closes.fetch_add(1);
    delete static_cast<FakeDevice*>(device);
}
const fsound::Backend kFakeBackend = {fake_drivers, fake_open, fake_write, fake_close};

std::atomic<long> callbacks{0};
signed char count_callback(FSOUND_STREAM*, void*, int, void*) {
    callbacks.fetch_add(1);
    return 1;
}

constexpr int64_t kQuickRetryNs = 20'000'000;  // 20 ms between attempts keeps the test short

class Reopen : public ::testing::Test {
  protected:
    void SetUp() override {
        server.up = true;
        server.open_ms = 0;
        server.writes_fail = false;
        server.hold_opens = false;
        server.opens = 0;
        server.closes = 0;
        callbacks = 0;
        fsound::Device* device = nullptr;
        ASSERT_EQ(fake_open("fake", 44100, &device), FMOD_ERR_NONE);
        ASSERT_TRUE(mixer.start(&kFakeBackend, device, "fake", 44100, 4, retry_ns()));
        ASSERT_TRUE(mixer.add(0, &stream));
    }
    void TearDown() override {
        if (mixer.running()) mixer.remove(0);
        mixer.stop();
        EXPECT_EQ(state(), OutputState::Closed);
        EXPECT_EQ(server.opens.load(), server.closes.load()) << "every device opened is closed";
    }
    // Callbacks go on: `more` further calls of the stream arrive.
    static bool streams_run_on(long more = 20) {
        const long from = callbacks.load();
        return eventually([&] { return callbacks.load() >= from + more; });
    }
    OutputState state() const { return mixer.status().state; }
    virtual int64_t retry_ns() const { return kQuickRetryNs; }

    fsound::Mixer mixer;
    FSOUND_STREAM stream{count_callback, nullptr, fsound::kBlockBytes, 0, {}};
};

TEST_F(Reopen, LostThenBackWhenTheServerReturns) {
    EXPECT_EQ(state(), OutputState::Playing);
    server.up = false;
    ASSERT_TRUE(eventually([&] { return state() == OutputState::Lost; }));
    EXPECT_TRUE(streams_run_on());
    EXPECT_TRUE(eventually([&] { return mixer.status().losses == 1 && server.closes.load() == 1; }))
        << "the failed device is closed";
    EXPECT_EQ(mixer.status().reopens, 0);

    server.up = true;
    ASSERT_TRUE(eventually([&] { return state() == OutputState::Playing; }));
    const fsound::OutputStatus status = mixer.status();
    EXPECT_EQ(status.losses, 1);
    EXPECT_EQ(status.reopens, 1);
    EXPECT_EQ(server.opens.load(), 2);
    const long written = server.frames_written.load();
    EXPECT_TRUE(eventually([&] {
        return server.frames_written.load() > written + 10 * fsound::kBlockFrames;
    })) << "the mix goes to the new device";
}

TEST_F(Reopen, ASlowOpenDoesNotHoldTheStreams) {
    server.open_ms = 400;
    server.up = false;
    ASSERT_TRUE(eventually([&] { return state() == OutputState::Lost; }));
    server.up = true;  // the next attempt succeeds, after its 400 ms
    // 20 blocks of 5.8 ms: well inside one open, so the streams run during it.
    EXPECT_TRUE(streams_run_on(20));
    EXPECT_TRUE(eventually([&] { return state() == OutputState::Playing; }));
}

// The stop (in TearDown) comes while the attempts go on; it must end them and close all.
TEST_F(Reopen, StopWhileLost) {
    server.up = false;
    ASSERT_TRUE(eventually([&] { return state() == OutputState::Lost; }));
    EXPECT_TRUE(streams_run_on(5));
}

TEST_F(Reopen, FailingAgainIsLostAgain) {
    for (int round = 1; round <= 3; ++round) {
        server.up = false;
        ASSERT_TRUE(eventually([&] { return mixer.status().losses == round; })) << round;
        server.up = true;
        ASSERT_TRUE(eventually([&] { return mixer.status().reopens == round; })) << round;
    }
    EXPECT_EQ(state(), OutputState::Playing);
}

// A server that never answers holds an open for ever: stopping must not wait for it.
// The attempt is left to finish on its own, and closes what it opened.
TEST_F(Reopen, StopDoesNotWaitForAnOpenThatHangs) {
    server.hold_opens = true;
    server.up = false;
    ASSERT_TRUE(eventually([&] { return server.opens_held.load() == 1; }));
    mixer.remove(0);
    mixer.stop();
    EXPECT_EQ(server.opens_held.load(), 1) << "stop returned while the open was held";
    server.up = true;
    server.hold_opens = false;
    EXPECT_TRUE(
        eventually([&] { return server.opens_held.load() == 0 && server.opens == server.closes; }));
}

// A mixer started without a device paces by the clock and has nothing to reopen.
TEST(ClockOnly, StartedWithoutADevicePlaysOnTheClock) {
    fsound::Mixer mixer;
    FSOUND_STREAM stream{count_callback, nullptr, fsound::kBlockBytes, 0, {}};
    ASSERT_TRUE(mixer.start(&kFakeBackend, nullptr, "fake", 44100, 1));
    ASSERT_TRUE(mixer.add(0, &stream));
    const long from = callbacks.load();
    EXPECT_TRUE(eventually([&] { return callbacks.load() > from + 10; }));
    EXPECT_EQ(mixer.status().state, OutputState::Playing);
    mixer.remove(0);
    mixer.stop();
}

// A device that opens but fails at once must not be reopened in a loop: after the first
// attempt the next waits out the interval, here longer than the test.
class SlowRetry : public Reopen {
    int64_t retry_ns() const override { return 60'000'000'000; }
};

TEST_F(SlowRetry, ADeviceThatFailsAtOnceIsNotReopenedInALoop) {
    server.writes_fail = true;
    ASSERT_TRUE(eventually([&] {
        return mixer.status().reopens == 1 && mixer.status().losses == 2;
    })) << "lost, reopened at once, lost again";
    EXPECT_TRUE(streams_run_on(100));
    EXPECT_EQ(server.opens.load(), 2) << "the first device and the one attempt";
    EXPECT_EQ(mixer.status().losses, 2);
}

}  // namespace
