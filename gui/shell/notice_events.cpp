#include "gui/shell/notice_events.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/notices.h"

void post_notice_event(int code, char* text, int, void*) {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.user.code = code;
    e.user.data1 = text;
    e.user.data2 = nullptr;
    if (SDL_PushEvent(&e) != 0) std::free(text);
}

void install_notice_events() { desk::set_notice_hook(post_notice_event, nullptr); }
