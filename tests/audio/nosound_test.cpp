// The layer on NoSound: pace, block sizes, channels, errors and the stream life cycle.
#include "nosound.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <vector>

#include "rack/setup.h"
#include "sound/pass_client.h"

namespace {

// What one stream's callbacks saw.
struct Probe {
    std::atomic<long> frames{0};
    std::atomic<int> calls{0};
    std::atomic<int> max_len{0};
    std::atomic<int> min_len{1 << 30};
    std::atomic<bool> dirty{false};   // a buffer arrived holding something other than silence
    std::atomic<bool> inside{false};  // the callback is running
    std::atomic<int> busy_us{0};      // time each callback spends, to widen races
};

signed char probe_fill(FSOUND_STREAM*, void* buff, int len, void* userdata) {
    auto* p = static_cast<Probe*>(userdata);
    p->inside = true;
    auto* bytes = static_cast<unsigned char*>(buff);
    for (int i = 0; i < len; ++i) {
        if (bytes[i] != 0) p->dirty = true;
    }
    std::memset(buff, 0x7f, static_cast<size_t>(len));  // loud garbage the next call must not see
    if (p->busy_us > 0) std::this_thread::sleep_for(std::chrono::microseconds(p->busy_us.load()));
    p->frames += len / 4;
    p->calls += 1;
    if (len > p->max_len) p->max_len = len;
    if (len < p->min_len) p->min_len = len;
    p->inside = false;
    return 1;
}

FSOUND_STREAM* create(Probe& p, int length = 65536) {
    return FSOUND_Stream_Create(probe_fill, length, FSOUND_STREAM_MODE, 44100, &p);
}

TEST_F(NoSound, CallbacksRunAtRealTimePaceInSmallSilentBlocks) {
    Probe p;
    FSOUND_STREAM* s = create(p);
    ASSERT_NE(s, nullptr);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(FSOUND_Stream_Play(0, s), 0);
    ASSERT_TRUE(eventually([&] { return p.frames >= 22050; }));
    const long frames = p.frames;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    FSOUND_Stream_Close(s);
    // A paced mixer never gets ahead of the clock, however late a busy machine wakes it
    // (it only falls behind): the frames asked for so far are at most the time passed,
    // plus a tenth of a second that may go out at once, like a device filling its buffer.
    EXPECT_LE(frames, static_cast<long>(elapsed * 44100) + 4410) << "after " << elapsed << " s";
    EXPECT_EQ(p.max_len, fsound::kBlockBytes);
    EXPECT_EQ(p.min_len, fsound::kBlockBytes);
    EXPECT_FALSE(p.dirty);
}

TEST_F(NoSound, ShortStreamBuffersGiveShorterWholeFrameBlocks) {
    Probe p;
    FSOUND_STREAM* s = create(p, 602);  // 150 whole frames
    ASSERT_EQ(FSOUND_Stream_Play(0, s), 0);
    ASSERT_TRUE(eventually([&] { return p.calls >= 20; }));
    FSOUND_Stream_Close(s);
    EXPECT_EQ(p.max_len, 600);
    EXPECT_EQ(p.min_len % 4, 0);
    EXPECT_FALSE(p.dirty);
}

TEST_F(NoSound, ChannelsPlayingAndBusyChannel) {
    Probe probes[6];
    std::vector<FSOUND_STREAM*> streams;
    for (Probe& p : probes) streams.push_back(create(p));
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(FSOUND_Stream_Play(c, streams[static_cast<size_t>(c)]), c);
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 5);

    EXPECT_EQ(FSOUND_Stream_Play(2, streams[5]), -1);
    EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_CHANNEL_ALLOC);
    EXPECT_STREQ(FMOD_ErrorString(FSOUND_GetError()), "Failed to allocate a new channel");
    EXPECT_EQ(FSOUND_Stream_Play(FSOUND_FREE, streams[5]), 5);  // the first free channel
    EXPECT_EQ(FSOUND_Stream_Play(6, streams[0]), -1);           // one stream, one channel
    EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_PLAY);

    ASSERT_TRUE(eventually([&] {
        for (Probe& p : probes) {
            if (p.calls == 0) return false;
        }
        return true;
    }));
    FSOUND_Stream_Close(streams[1]);
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 5);
    EXPECT_EQ(FSOUND_Stream_Play(1, streams[5]), -1);  // already playing on 5
    for (size_t i = 0; i < streams.size(); ++i) {
        if (i != 1) {
            EXPECT_TRUE(FSOUND_Stream_Close(streams[i]));
        }
    }
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 0);
}

TEST_F(NoSound, RefusedArgumentsAndOrder) {
    Probe p;
    struct Case {
        FSOUND_STREAM* stream;
        int error;
    };
    const Case creations[] = {
        {FSOUND_Stream_Create(nullptr, 65536, FSOUND_STREAM_MODE, 44100, &p),
         FMOD_ERR_INVALID_PARAM},
        {FSOUND_Stream_Create(probe_fill, 2, FSOUND_STREAM_MODE, 44100, &p),
         FMOD_ERR_INVALID_PARAM},
        {FSOUND_Stream_Create(probe_fill, 65536, FSOUND_SIGNED, 44100, &p), FMOD_ERR_INVALID_PARAM},
        {FSOUND_Stream_Create(probe_fill, 65536, FSOUND_STREAM_MODE, 22050, &p),
         FMOD_ERR_INVALID_PARAM},
    };
    for (const Case& c : creations) EXPECT_EQ(c.stream, nullptr);
    EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_INVALID_PARAM);

    FSOUND_STREAM* s = create(p);
    EXPECT_EQ(FSOUND_Stream_Play(32, s), -1);
    EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(FSOUND_Stream_Play(0, nullptr), -1);
    EXPECT_FALSE(FSOUND_Init(44100, 32, 0));
    EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_BUSY);
    EXPECT_FALSE(FSOUND_SetOutput(FSOUND_OUTPUT_ALSA));
    EXPECT_FALSE(FSOUND_SetDriver(0));
    EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_BUSY);
    EXPECT_TRUE(FSOUND_Stream_Close(s));
    EXPECT_FALSE(FSOUND_Stream_Close(s));  // already freed: refused, not touched
    EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_INVALID_PARAM);
}

// Twenty rounds of start and stop, each closed while the mixer is inside the callback.
TEST_F(NoSound, ClosingAStreamStopsItsCallbacksBeforeReturning) {
    for (int round = 0; round < 20; ++round) {
        Probe p;
        p.busy_us = 3000;  // half of each 5.8 ms block is spent inside the callback
        FSOUND_STREAM* s = create(p);
        ASSERT_EQ(FSOUND_Stream_Play(round % 4, s), round % 4);
        ASSERT_TRUE(eventually([&] { return p.inside.load(); }));
        ASSERT_TRUE(FSOUND_Stream_Close(s));
        EXPECT_FALSE(p.inside) << "round " << round;
        const int calls = p.calls;
        std::this_thread::sleep_for(std::chrono::milliseconds(15));  // several blocks
        EXPECT_EQ(p.calls, calls) << "round " << round;
    }
}

TEST(SoundLayer, CloseStopsTheThreadAndStreamsCloseAfterwards) {
    ASSERT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND));
    ASSERT_TRUE(FSOUND_Init(44100, 8, 0));
    Probe p;
    FSOUND_STREAM* s = create(p);
    ASSERT_EQ(FSOUND_Stream_Play(3, s), 3);
    ASSERT_TRUE(eventually([&] { return p.calls > 0; }));
    FSOUND_Close();
    const int calls = p.calls;
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    EXPECT_EQ(p.calls, calls);
    EXPECT_EQ(FSOUND_Stream_Play(3, s), -1);
    EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_UNINITIALIZED);
    EXPECT_TRUE(FSOUND_Stream_Close(s));
    EXPECT_EQ(FSOUND_Stream_Create(probe_fill, 65536, FSOUND_STREAM_MODE, 44100, &p), nullptr);
    EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_UNINITIALIZED);
}

// The program's pass client runs under an output without event ports too: every pass
// begins with it, and while it holds, the streams stand still.
struct CountingClient final : fsound::PassClient {
    std::atomic<int> passes{0};
    std::atomic<int> frames{0};
    std::atomic<bool> transport{false};
    std::atomic<bool> held{false};
    void begin_pass(int n, const fsound::TransportState* t, fsound::EventOut& out) override {
        const uint8_t clock = 0xF8;
        out.send(0, &clock, 1);
        frames = n;
        transport = t != nullptr;
        passes += 1;
    }
    void event(int, const uint8_t*, int) override {}
    bool holding() const override { return held; }
    void finish(fsound::EventOut&) override {}
};

TEST_F(NoSound, ThePassClientRunsAndHoldsTheStreams) {
    CountingClient client;
    fsound::set_pass_client(&client);
    Probe p;
    FSOUND_STREAM* s = create(p);
    ASSERT_EQ(FSOUND_Stream_Play(0, s), 0);
    ASSERT_TRUE(eventually([&] { return client.passes >= 5 && p.calls >= 5; }));
    EXPECT_EQ(client.frames, fsound::kBlockFrames);
    EXPECT_FALSE(client.transport);

    client.held = true;
    const int passes = client.passes;
    ASSERT_TRUE(
        eventually([&] { return client.passes >= passes + 2; }));  // one pass may have begun before
    const int calls = p.calls;
    ASSERT_TRUE(eventually([&] { return client.passes >= passes + 10; }));
    EXPECT_EQ(p.calls, calls) << "a held pass renders nothing";
    client.held = false;
    EXPECT_TRUE(eventually([&] { return p.calls > calls; }));
    FSOUND_Stream_Close(s);
    FSOUND_Close();  // no pass holds the client once this returns
    fsound::set_pass_client(nullptr);
}

TEST(SoundLayer, OutputsAndTheirDrivers) {
    EXPECT_FALSE(FSOUND_SetOutput(3));  // no output has code 3
    EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_INVALID_PARAM);
    EXPECT_GE(FSOUND_GetVersion(), 3.74f);

    ASSERT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND));
    EXPECT_EQ(FSOUND_GetOutput(), FSOUND_OUTPUT_NOSOUND);
    EXPECT_STREQ(FSOUND_GetDriverName(0), "Silent clock (no device)");
    EXPECT_EQ(FSOUND_GetDriverName(1), nullptr);
    EXPECT_FALSE(FSOUND_SetDriver(1));
    EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_INVALID_PARAM);

    // No /dev/dsp here (and none is assumed): with no device, Init reports error 3.
    ASSERT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_OSS));
    if (FSOUND_GetNumDrivers() == 0) {
        EXPECT_FALSE(FSOUND_Init(44100, 32, 0));
        EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_INIT);
    }
}

}  // namespace
