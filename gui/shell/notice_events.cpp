#include "gui/shell/notice_events.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/voices/notice_queue.h"
#include "gui/shell/event_wait.h"

namespace {

// SDL 1.2 keeps 127 events; notices leave the rest of it to pointer, keys and window.
constexpr int kNoticeRoom = 64;

int events_in_sdl_queue() {
    static SDL_Event seen[kNoticeRoom];
    const int n = SDL_PeepEvents(seen, kNoticeRoom, SDL_PEEKEVENT, SDL_ALLEVENTS);
    return n < 0 ? kNoticeRoom : n;
}

// The event exactly as the audio thread used to post it.
bool push_notice_event(const desk::Notice& notice) {
    char text[desk::kNoticeTextSize];
    desk::notice_text(notice, text);
    auto* owned = static_cast<char*>(std::malloc(sizeof text));
    if (owned == nullptr) return false;
    std::memcpy(owned, text, sizeof text);
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.user.code = notice.code;
    e.user.data1 = owned;
    e.user.data2 = nullptr;
    if (SDL_PushEvent(&e) == 0) return true;
    std::free(owned);
    return false;
}

}  // namespace

void install_notice_events() { desk::install_notice_queues(wake_main_loop); }

int deliver_notices() {
    int moved = 0;
    desk::Notice notice{};
    for (int room = kNoticeRoom - events_in_sdl_queue(); room > 0 && desk::take_notice(notice);
         --room)
        moved += push_notice_event(notice) ? 1 : 0;
    return moved;
}

bool notices_pending() { return desk::notices_waiting(); }
