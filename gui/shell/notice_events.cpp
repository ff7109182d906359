#include "gui/shell/notice_events.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/notices.h"
#include "gui/shell/event_wait.h"

void post_notice_event(int code, char* text, int, void*) {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.user.code = code;
    e.user.data1 = text;
    e.user.data2 = nullptr;
    if (SDL_PushEvent(&e) != 0) {
        std::free(text);
        return;
    }
    wake_main_loop();
}

void install_notice_events() { desk::set_notice_hook(post_notice_event, nullptr); }
