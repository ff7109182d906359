// The hand-over from the audio thread to the interface thread: the lock-free queue on
// its own, then the window's notice queues fed by instruments rendering on two threads
// at once. Run under ThreadSanitizer (label tsan) as well as in the plain builds.
#include "engine/voices/notice_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/instrument.h"
#include "engine/voices/spsc_queue.h"

namespace {

TEST(SpscQueue, FullRefusesAndKeepsOrderAcrossTheWrap) {
    synth::SpscQueue<int, 4> q;
    int got = -1;
    EXPECT_FALSE(q.pop(got));
    EXPECT_FALSE(q.waiting());
    for (int round = 0; round < 3; ++round) {  // the slots are reused from the first on
        for (int v = 0; v < 4; ++v) EXPECT_TRUE(q.push(10 * round + v));
        EXPECT_FALSE(q.push(99)) << "a full queue refuses";
        for (int v = 0; v < 4; ++v) {
            ASSERT_TRUE(q.pop(got));
            EXPECT_EQ(got, 10 * round + v);
        }
        EXPECT_FALSE(q.pop(got));
    }
    EXPECT_TRUE(q.push(7));
    EXPECT_TRUE(q.waiting());
}

// A small ring between two threads, filled far more often than it holds: every value
// arrives once and in order, and the producer never waits inside push().
TEST(SpscQueue, EveryValueCrossesInOrderBetweenTwoThreads) {
    constexpr uint32_t kValues = 200000;
    synth::SpscQueue<uint32_t, 16> q;
    std::atomic<long> refused{0};
    std::thread producer([&] {
        for (uint32_t v = 0; v < kValues;) {
            if (q.push(v)) {
                ++v;
            } else {
                refused.fetch_add(1, std::memory_order_relaxed);
                std::this_thread::yield();
            }
        }
    });
    uint32_t expected = 0;
    bool in_order = true;
    for (uint32_t v = 0; expected < kValues;) {
        if (!q.pop(v)) continue;
        in_order = in_order && v == expected;
        ++expected;
    }
    producer.join();
    EXPECT_TRUE(in_order);
    EXPECT_FALSE(q.waiting());
    EXPECT_GT(refused.load(), 0) << "the ring was never full: the test did not test that";
}

}  // namespace

namespace desk {
namespace {

// Two instruments render on two threads (as two outputs could) at a step every frame,
// so their queues overflow while the interface thread drains them: every notice posted
// is either taken, under its own instrument's id, or counted as dropped.
TEST(NoticeQueues, TwoRenderingThreadsOneConsumer) {
    BPM = 0;
    const int next_id = INSTRUMENT::num;
    INSTRUMENT::num = 0;
    OSC osc;     // id 0
    TB808 drum;  // id 1
    INSTRUMENT::num = next_id;
    install_notice_queues(nullptr);
    const long dropped_before = notices_dropped();
    constexpr int kBlocks = 400, kBlockBytes = 1024;
    std::atomic<int> running{2};
    auto render = [&running](INSTRUMENT* i) {
        static thread_local uint8_t buf[kBlockBytes];
        for (int b = 0; b < kBlocks; ++b) i->callback(nullptr, buf, sizeof buf, nullptr);
        running.fetch_sub(1);
    };
    std::thread a(render, &osc), b(render, &drum);
    long taken[2] = {0, 0};
    Notice n{};
    while (running.load() > 0 || notices_waiting()) {
        while (take_notice(n)) {
            ASSERT_TRUE(n.id == 0 || n.id == 1) << n.id;
            ++taken[n.id];
        }
    }
    a.join();
    b.join();
    set_notice_hook(nullptr, nullptr);
    BPM = 133;
    // Each frame ends a step (a step notice), every eighth a pattern (a pattern notice).
    constexpr long kFrames = static_cast<long>(kBlocks) * kBlockBytes / 4;
    const long posted = 2 * (kFrames + kFrames / 8);
    EXPECT_EQ(taken[0] + taken[1] + (notices_dropped() - dropped_before), posted);
    EXPECT_GT(taken[0], 0);
    EXPECT_GT(taken[1], 0);
}

}  // namespace
}  // namespace desk
