// The notice queues against the main loop's wait: notices posted from another thread (as
// the audio thread posts them) all reach SDL's queue as the events pointer input takes,
// and the loop's waits return while they come, whatever the interleaving. Run under
// ThreadSanitizer, this also checks the hand-over to the waiting loop. No window: SDL's
// dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/voices/notice_queue.h"
#include "gui/shell/event_wait.h"
#include "gui/shell/notice_events.h"

namespace {

TEST(NoticeWake, NoticesFromAnotherThreadAllReachTheWaitingLoop) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    init_event_wait();
    install_notice_events();
    constexpr int NOTICES = 4000;
    std::atomic<int> taken{0};
    std::thread audio([&taken] {
        for (int i = 0; i < NOTICES; ++i) {
            // Room in the instrument's queue: a full one would drop the notice.
            while (i - taken.load() > static_cast<int>(desk::kNoticeQueueSize) - 1)
                std::this_thread::yield();
            desk::post_notice(i % 2, 0, i % 100, 0);
        }
    });
    int next = 0;
    bool in_order = true;
    const Uint32 give_up = SDL_GetTicks() + 30000;  // a lost notice fails, never hangs
    while (taken.load() < NOTICES && SDL_GetTicks() < give_up) {
        wait_for_events(1000, notices_pending);
        deliver_notices();
        SDL_Event e;
        while (SDL_PollEvent(&e) == 1) {
            if (e.type != SDL_USEREVENT) continue;
            int id = -1, value = -1;
            ASSERT_EQ(std::sscanf(static_cast<char*>(e.user.data1), "%d_BEEP_%d", &id, &value), 2);
            in_order = in_order && id == 0 && value == next % 100 && e.user.code == next % 2 &&
                       !e.user.data2;
            ++next;
            std::free(e.user.data1);
            taken.fetch_add(1);
        }
    }
    audio.join();
    EXPECT_EQ(taken.load(), NOTICES);
    EXPECT_TRUE(in_order);
    EXPECT_EQ(desk::notices_dropped(), 0);
    desk::set_notice_hook(nullptr, nullptr);
    SDL_Quit();
}

}  // namespace
