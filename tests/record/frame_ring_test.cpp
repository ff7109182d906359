#include "record/frame_ring.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

std::vector<int16_t> frames_from(int first, size_t n) {
    std::vector<int16_t> v(n * 2);
    for (size_t i = 0; i < n; ++i)
        v[2 * i] = v[2 * i + 1] = static_cast<int16_t>(first + static_cast<int>(i));
    return v;
}

}  // namespace

// A block that does not fit is refused whole, and what was queued stays in order across
// the wrap of the memory.
TEST(FrameRing, RefusesWholeBlocksAndKeepsOrderAcrossTheWrap) {
    FrameRing ring(8);
    ASSERT_EQ(ring.capacity(), 8u);
    EXPECT_TRUE(ring.push(frames_from(0, 6).data(), 6));
    EXPECT_FALSE(ring.push(frames_from(6, 3).data(), 3));
    std::vector<int16_t> out(16);
    EXPECT_EQ(ring.pop(out.data(), 4), 4u);
    EXPECT_TRUE(ring.push(frames_from(6, 5).data(), 5));  // wraps the end of the memory
    EXPECT_EQ(ring.pop(out.data(), 8), 7u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(out[2 * static_cast<size_t>(i)], 4 + i);
    EXPECT_EQ(ring.pop(out.data(), 8), 0u);
}

TEST(FrameRing, SkipAllDropsWhatIsQueued) {
    FrameRing ring(16);
    ring.push(frames_from(0, 10).data(), 10);
    ring.skip_all();
    std::vector<int16_t> out(32);
    EXPECT_EQ(ring.pop(out.data(), 16), 0u);
    EXPECT_TRUE(ring.push(frames_from(0, 16).data(), 16));
}

// One thread pushing, another popping: every frame arrives once and in order (run under
// ThreadSanitizer too).
TEST(FrameRing, TwoThreadsPassEveryFrameInOrder) {
    FrameRing ring(64);
    constexpr int kFrames = 200000;
    std::thread producer([&ring] {
        for (int next = 0; next < kFrames;) {
            const auto block = frames_from(next, 7);
            if (ring.push(block.data(), 7)) next += 7;
        }
    });
    std::vector<int16_t> out(2 * 64);
    int expected = 0;
    bool in_order = true;
    while (expected < kFrames + (7 - kFrames % 7) % 7) {
        const size_t n = ring.pop(out.data(), 64);
        for (size_t i = 0; i < n; ++i, ++expected)
            in_order = in_order && out[2 * i] == static_cast<int16_t>(expected) &&
                       out[2 * i + 1] == out[2 * i];
    }
    producer.join();
    EXPECT_TRUE(in_order);
}
