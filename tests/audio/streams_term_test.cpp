// Instrument streams, console generation: routing, the stream life cycle on NoSound,
// and the failure exits.
#include <unistd.h>

#include <cstring>
#include <vector>

#include "nosound.h"
#include "rack/setup.h"
#include "rack/streams.h"
#include "term_rack.h"

namespace {

struct Spy : term::INSTRUMENT {
    signed char callback(FSOUND_STREAM* stream, void* buff, int len, void* userdata) override {
        seen_stream = stream;
        seen_len = len;
        seen_userdata = userdata;
        std::memset(buff, 0x11, static_cast<size_t>(len));
        return 0;  // the router answers 1 whatever the voice says
    }
    FSOUND_STREAM* seen_stream = nullptr;
    int seen_len = 0;
    void* seen_userdata = reinterpret_cast<void*>(1);
};

TEST(TermRouting, CallsTheVirtualCallbackWithNullUserData) {
    Spy spy;
    char buf[1024] = {};
    auto* handle = reinterpret_cast<FSOUND_STREAM*>(&spy);  // any value: passed on untouched
    EXPECT_EQ(term::instrument_callback(handle, buf, 1024, &spy), 1);
    EXPECT_EQ(spy.seen_stream, handle);
    EXPECT_EQ(spy.seen_len, 1024);
    EXPECT_EQ(spy.seen_userdata, nullptr);
    EXPECT_EQ(buf[1023], 0x11);
}

TEST(TermRouting, RendersLikeTheVoiceItself) {
    term::OSC routed, direct;
    routed.set_Power_Toggle();
    direct.set_Power_Toggle();
    std::vector<int16_t> a(2 * 6000), b(2 * 6000);  // across a step boundary
    for (int i = 0; i < 6000; i += 250) {
        term::instrument_callback(nullptr, a.data() + 2 * i, 1000, &routed);
        direct.callback(nullptr, b.data() + 2 * i, 1000, nullptr);
    }
    EXPECT_EQ(a, b);
    EXPECT_NE(a, std::vector<int16_t>(a.size(), 0));
}

class TermStreams : public NoSound, protected TermRack {};

TEST_F(TermStreams, CreatePlayAndCloseInListOrder) {
    start();
    for (term::INSTRUMENT* i : list) EXPECT_NE(i->stream, nullptr);
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 5);
    // Every step clock runs, power off or on.
    EXPECT_TRUE(eventually([&] {
        for (term::INSTRUMENT* i : list) {
            if (i->Step == 0) return false;
        }
        return true;
    }));
    testing::internal::CaptureStdout();
    term::close_streams(list);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n");
    for (term::INSTRUMENT* i : list) EXPECT_EQ(i->stream, nullptr);
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 0);
    const int step = osc.Step;
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    EXPECT_EQ(osc.Step.get(), step);
}

// The child sends standard output to standard error so the death test can read it.
void to_stderr() { dup2(2, 1); }

TEST(TermStreamsFailure, CreationBeforeInitEndsWithStatusOne) {
    term::OSC osc;
    std::vector<term::INSTRUMENT*> list{&osc};
    EXPECT_EXIT((to_stderr(), term::create_streams(list)), ::testing::ExitedWithCode(1),
                "^Error!\nThis command failed because FSOUND_Init was not called\n$");
}

TEST_F(TermStreams, PlayOnABusyChannelEndsWithStatusOne) {
    term::create_streams(list);
    term::play_stream(0, &tb303_a);
    EXPECT_EXIT((to_stderr(), term::play_stream(0, &tb303_b)), ::testing::ExitedWithCode(1),
                "^Error!\nFailed to allocate a new channel\n");
    term::close_streams(list);
}

}  // namespace
