// The notice hook against the main loop's wait: notices posted from another thread (as
// the audio thread posts them) all reach SDL's queue, and the loop's waits return while
// they come, whatever the interleaving. Run under ThreadSanitizer, this also checks the
// hook's hand-over to the waiting loop. No window: SDL's dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/notices.h"
#include "gui/shell/event_wait.h"
#include "gui/shell/notice_events.h"

namespace {

TEST(NoticeWake, NoticesFromAnotherThreadAllReachTheWaitingLoop) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    init_event_wait();
    constexpr int NOTICES = 400;
    std::atomic<int> taken{0};
    std::thread audio([&taken] {
        for (int i = 0; i < NOTICES; ++i) {
            while (i - taken.load() > 64) std::this_thread::yield();  // room in SDL's queue
            char* text = static_cast<char*>(std::malloc(desk::kNoticeTextSize));
            std::snprintf(text, desk::kNoticeTextSize, "%d_BEEP_%d", i % 5, i % 16);
            post_notice_event(i % 2, text, 0, nullptr);
        }
    });
    int sum = 0;
    const Uint32 give_up = SDL_GetTicks() + 30000;  // a lost notice fails, never hangs
    while (taken.load() < NOTICES && SDL_GetTicks() < give_up) {
        wait_for_events(1000);
        SDL_Event e;
        while (SDL_PollEvent(&e) == 1) {
            if (e.type != SDL_USEREVENT) continue;
            int id = 0, value = 0;
            ASSERT_EQ(std::sscanf(static_cast<char*>(e.user.data1), "%d_BEEP_%d", &id, &value), 2);
            sum += id;
            std::free(e.user.data1);
            taken.fetch_add(1);
        }
    }
    audio.join();
    EXPECT_EQ(taken.load(), NOTICES);
    EXPECT_EQ(sum, (0 + 1 + 2 + 3 + 4) * NOTICES / 5);
    SDL_Quit();
}

}  // namespace
