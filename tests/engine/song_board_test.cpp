// The song's hand-over to the audio thread: while the interface thread publishes one song
// after another (and frees the old copies), the audio thread's copy is always whole and
// never older than the one it had. ThreadSanitizer watches the frees.
#include "engine/transport/song_board.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace synth {
namespace {

TEST(SongBoard, TheAudioThreadAlwaysHoldsAWholeSong) {
    SongBoard board;
    constexpr int kSongs = 200;
    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    std::thread audio([&] {
        int newest = 0;
        while (!done.load()) {
            const Arrangement& a = board.take();
            // Every song published has n sections of n bars each.
            const int n = a.size();
            if (a.total_bars() != n * n || n < newest) bad.fetch_add(1);
            newest = n;
            board.set_position(n);
        }
        board.release();
    });
    for (int n = 1; n <= kSongs; ++n) {
        Arrangement a;
        for (int s = 1; s < n; ++s) a.insert(0, Section{});
        for (int s = 0; s < n; ++s) a.set_bars(s, n);
        board.publish(a);
        if (n % 20 == 0) std::this_thread::yield();
    }
    while (board.position() != kSongs) std::this_thread::yield();
    done.store(true);
    audio.join();
    board.collect();
    EXPECT_EQ(bad.load(), 0);
}

}  // namespace
}  // namespace synth
