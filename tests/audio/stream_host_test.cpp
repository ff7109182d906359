// The streams' pass that every output and the offline renderer share: chunks, the
// streams' own blocks, the mix, events at their frames, holding and finishing.
#include "sound/stream_host.h"

#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// A stream whose every frame holds the count of frames it rendered before (a ramp),
// scaled, so the parts say which frames were rendered and where they went.
struct Ramp {
    explicit Ramp(int16_t s) : scale(s) {}
    int16_t scale;
    int rendered = 0;
    std::vector<int> calls;  // frames per callback
};

signed char ramp_callback(FSOUND_STREAM*, void* buff, int len, void* userdata) {
    auto* ramp = static_cast<Ramp*>(userdata);
    auto* samples = static_cast<int16_t*>(buff);
    for (int i = 0; i < len / 4; ++i, ++ramp->rendered) {
        samples[2 * i] = samples[2 * i + 1] = static_cast<int16_t>(ramp->rendered * ramp->scale);
    }
    ramp->calls.push_back(len / 4);
    return 1;
}

// Records where the pass put its sound, frame by frame ("S" silence, or the mix).
struct Recorder final : fsound::PassTarget {
    std::vector<int> mix;    // left sample of each frame; -1: silence
    std::vector<int> part0;  // channel 0's own frames
    std::string log;         // "m AT N" / "s FROM TO" in order
    void begin(int frames) override {
        mix.assign(static_cast<size_t>(frames), -2);
        part0.assign(static_cast<size_t>(frames), -2);
    }
    void part(int channel, int at, const int16_t* samples, int frames) override {
        if (channel != 0) return;
        for (int i = 0; i < frames; ++i) part0[static_cast<size_t>(at + i)] = samples[2 * i];
    }
    void mixed(int at, const int16_t* samples, int frames) override {
        for (int i = 0; i < frames; ++i) mix[static_cast<size_t>(at + i)] = samples[2 * i];
        log += "m" + std::to_string(at) + "+" + std::to_string(frames) + " ";
    }
    void silence(int from, int to) override {
        for (int i = from; i < to; ++i) mix[static_cast<size_t>(i)] = -1;
        log += "s" + std::to_string(from) + "-" + std::to_string(to) + " ";
    }
};

// Events at fixed frames; each says what the client does when it gets it.
struct ListIn final : fsound::EventIn {
    std::vector<fsound::Event> events;
    int count() override { return static_cast<int>(events.size()); }
    bool get(int index, fsound::Event& event) override {
        event = events[static_cast<size_t>(index)];
        return true;
    }
};

constexpr uint8_t kHold = 1, kGo = 2;

struct Client final : fsound::PassClient {
    const Ramp* watched = nullptr;
    std::string log;
    bool held = false;
    void begin_pass(int frames, const fsound::TransportState*, fsound::EventOut& out) override {
        log += "begin" + std::to_string(frames) + " ";
        out.send(0, &kGo, 1);  // an output without ports must take this quietly
    }
    void event(int frame, const uint8_t* bytes, int) override {
        log += "e" + std::to_string(frame) + "@" + std::to_string(watched->rendered) + " ";
        held = bytes[0] == kHold;
    }
    bool holding() const override { return held; }
    void finish(fsound::EventOut&) override { log += "finish "; }
    // Frames of the pass where the client asks for a split (a song's tempo change).
    std::vector<int> splits;
    int split_at(int from, int to) override {
        for (int s : splits)
            if (s > from) return s < to ? s : to;
        return to;
    }
    void split(int frame) override {
        log += "x" + std::to_string(frame) + "@" + std::to_string(watched->rendered) + " ";
    }
};

FSOUND_STREAM stream_of(Ramp& ramp, int block_frames) {
    return {ramp_callback, &ramp, block_frames * 4, 0, {}};
}

TEST(StreamHost, ChunksBlocksAndTheSaturatedMix) {
    Ramp a{-1000}, b{-1700};
    FSOUND_STREAM sa = stream_of(a, 3), sb = stream_of(b, 8);
    fsound::StreamHost host;
    ASSERT_TRUE(host.start(4, 8));
    ASSERT_TRUE(host.add(0, &sa));
    ASSERT_TRUE(host.add(2, &sb));
    EXPECT_FALSE(host.add(2, &sa)) << "a taken channel";
    EXPECT_EQ(host.playing(), 2);

    Recorder out;
    host.pass(20, fsound::PassIo{}, out);
    EXPECT_EQ(out.log, "m0+8 m8+8 m16+4 ");
    EXPECT_EQ(a.calls, (std::vector<int>{3, 3, 2, 3, 3, 2, 3, 1}))
        << "blocks the callback accepts, within chunks";
    EXPECT_EQ(b.calls, (std::vector<int>{8, 8, 4}));
    for (int f = 0; f < 20; ++f) {
        EXPECT_EQ(out.part0[static_cast<size_t>(f)], -1000 * f) << "stream 0's own frame " << f;
        EXPECT_EQ(out.mix[static_cast<size_t>(f)], std::max(-32768, -2700 * f))
            << "the mix saturates, at " << f;
    }
}

TEST(StreamHost, EventsActAtTheirFramesAndHoldSilences) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, uint8_t>> events;  // frame, what
        const char* client_log;
        const char* target_log;
    };
    struct Split {
        std::vector<int> at;
        std::vector<std::pair<int, uint8_t>> events;
        const char* client_log;
        const char* target_log;
    };
    // The client's splits between chunks, with the stream rendered exactly up to them,
    // among the events.
    const Split splits[] = {
        {{5}, {}, "begin16 x5@5 ", "m0+5 m5+8 m13+3 "},
        {{3, 11}, {{6, kGo}}, "begin16 x3@3 e6@6 x11@11 ", "m0+3 m3+3 m6+5 m11+5 "},
        {{0, 16, 20}, {}, "begin16 ", "m0+8 m8+8 "},  // none inside the pass
        {{8}, {{4, kHold}, {12, kGo}}, "begin16 e4@4 e12@4 ", "m0+4 s4-12 m12+4 "},  // held
    };
    for (const Split& c : splits) {
        Ramp ramp{1};
        FSOUND_STREAM stream = stream_of(ramp, 256);
        Client client;
        client.watched = &ramp;
        client.splits = c.at;
        fsound::StreamHost host;
        ASSERT_TRUE(host.start(1, 8));
        ASSERT_TRUE(host.add(0, &stream));
        host.set_client(&client);
        ListIn in;
        for (const auto& e : c.events) in.events.push_back({e.first, &e.second, 1});
        fsound::PassIo io;
        io.in = &in;
        Recorder out;
        host.pass(16, io, out);
        EXPECT_EQ(client.log, c.client_log) << c.target_log;
        EXPECT_EQ(out.log, c.target_log);
    }
    const Case cases[] = {
        {"none", {}, "begin16 ", "m0+8 m8+8 "},
        {"split", {{5, kGo}, {5, kGo}, {11, kGo}}, "begin16 e5@5 e5@5 e11@11 ", "m0+5 m5+6 m11+5 "},
        {"hold then go", {{4, kHold}, {12, kGo}}, "begin16 e4@4 e12@4 ", "m0+4 s4-12 m12+4 "},
        {"late events clamp", {{40, kHold}}, "begin16 e16@16 ", "m0+8 m8+8 "},
    };
    for (const Case& c : cases) {
        Ramp ramp{1};
        FSOUND_STREAM stream = stream_of(ramp, 256);
        Client client;
        client.watched = &ramp;
        fsound::StreamHost host;
        ASSERT_TRUE(host.start(1, 8));
        ASSERT_TRUE(host.add(0, &stream));
        host.set_client(&client);
        ListIn in;
        for (const auto& e : c.events) in.events.push_back({e.first, &e.second, 1});
        fsound::PassIo io;
        io.in = &in;
        Recorder out;
        host.pass(16, io, out);
        EXPECT_EQ(client.log, c.client_log) << c.name;
        EXPECT_EQ(out.log, c.target_log) << c.name;
    }
}

TEST(StreamHost, AClosingOutputFinishesTheClientOnce) {
    Client client;
    Ramp ramp{1};
    client.watched = &ramp;
    fsound::StreamHost host;
    ASSERT_TRUE(host.start(1, 8));
    host.set_client(&client);
    Recorder out;
    fsound::PassIo io;
    host.pass(8, io, out);
    io.closing = true;
    EXPECT_FALSE(host.client_finished());
    host.pass(8, io, out);
    host.pass(8, io, out);
    EXPECT_TRUE(host.client_finished());
    EXPECT_EQ(client.log, "begin8 finish ");
}

// A stream stuck in its callback: remove() waits for its pass, unless passes are gone.
struct Gate {
    std::atomic<bool> inside{false};
    std::atomic<bool> release{false};
};

signed char gate_callback(FSOUND_STREAM*, void*, int, void* userdata) {
    auto* gate = static_cast<Gate*>(userdata);
    gate->inside = true;
    const timespec pause{0, 1'000'000};
    while (!gate->release) nanosleep(&pause, nullptr);
    return 1;
}

TEST(StreamHost, RemoveWaitsForThePassHoldingTheStream) {
    for (const bool gone : {false, true}) {
        Gate gate;
        FSOUND_STREAM stream{gate_callback, &gate, 1024, 0, {}};
        fsound::StreamHost host;
        ASSERT_TRUE(host.start(1, 256));
        ASSERT_TRUE(host.add(0, &stream));
        Recorder out;
        std::thread audio([&] { host.pass(256, fsound::PassIo{}, out); });
        while (!gate.inside) std::this_thread::yield();
        const std::atomic<bool> passes_gone{gone};
        std::atomic<bool> removed{false};
        std::thread main([&] {
            host.remove(0, &passes_gone);
            removed = true;
        });
        if (gone) {
            main.join();
            EXPECT_TRUE(removed) << "a server gone runs no pass to wait for";
        } else {
            const timespec pause{0, 50'000'000};
            nanosleep(&pause, nullptr);
            EXPECT_FALSE(removed) << "returned while the callback ran";
        }
        gate.release = true;
        audio.join();
        if (!gone) main.join();
        EXPECT_TRUE(removed);
        EXPECT_EQ(host.playing(), 0);
    }
}

}  // namespace
