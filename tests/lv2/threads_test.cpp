// Several instances of the bundle in one process, as a host runs them: each on its own
// thread at its own tempo, at once. Each instance keeps its own rate and tempo, so every
// one sounds as it does alone. Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "plugin_host.h"

namespace {

using lv2test::Event;
using lv2test::midi_at;
using lv2test::PluginHost;

struct Voice {
    const char* kind;
    float tempo;
};

const Voice kVoices[] = {{"TB808", 100}, {"TB808", 151}, {"TB303", 90}, {"OSC", 133}};
constexpr int64_t kFrames = 2 * 44100;

// Hits on every step of the drums' pattern; the others ignore these controllers' meaning.
std::vector<Event> hits() {
    std::vector<Event> e;
    for (uint8_t cc = 102; cc < 110; ++cc) e.push_back(midi_at(0, {0xB0, cc, 127}));
    return e;
}

std::vector<float> alone(const Voice& v) {
    PluginHost host(v.kind);
    host.set("tempo", v.tempo);
    return host.render(kFrames, 256, v.kind[2] == '8' ? hits() : std::vector<Event>{});
}

TEST(Lv2PluginThreads, InstancesOnTheirOwnThreadsAtTheirOwnTempiSoundAsAlone) {
    std::vector<std::vector<float>> want;
    for (const Voice& v : kVoices) want.push_back(alone(v));
    ASSERT_NE(want[0], want[1]);  // the tempo changes the drum (its steps and its pitch)

    std::vector<std::unique_ptr<PluginHost>> hosts;
    for (const Voice& v : kVoices) {
        hosts.push_back(std::make_unique<PluginHost>(v.kind));
        hosts.back()->set("tempo", v.tempo);
    }
    std::vector<std::vector<float>> got(hosts.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < hosts.size(); ++i) {
        threads.emplace_back([&, i] {
            got[i] = hosts[i]->render(kFrames, 256,
                                      kVoices[i].kind[2] == '8' ? hits() : std::vector<Event>{});
        });
    }
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < hosts.size(); ++i) EXPECT_EQ(got[i], want[i]) << kVoices[i].kind;
}

}  // namespace
