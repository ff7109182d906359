// PANEL_EVENT: one pointer event handed by pointer input to the panel it concerns.
// Created on the heap by pointer input; from post_event on the panel owns it and frees
// it once handled.
#pragma once

#include <SDL.h>

#include <cstring>

class SPRITE;

constexpr int PANEL_EVENT_NAME_SIZE = 640;  // bytes of event_name, NUL included

struct PANEL_EVENT {
    int kind = 0;       // 0: named event, 1: mouse-button event
    SDL_Event input{};  // copy of the SDL event that caused it
    char event_name[PANEL_EVENT_NAME_SIZE] =
        {};                    // "TOUCH_IN", "SLD_UP", "SEMITONE_HIGHER", ... or ""
    SPRITE* widget = nullptr;  // the widget concerned, one of the panel's

    // Copies name into event_name, cut to fit.
    void set_name(const char* name) {
        std::strncpy(event_name, name, PANEL_EVENT_NAME_SIZE - 1);
        event_name[PANEL_EVENT_NAME_SIZE - 1] = '\0';
    }
};

// Named events of pointer input.
constexpr const char* TOUCH_IN = "TOUCH_IN";
constexpr const char* TOUCH_OUT = "TOUCH_OUT";
constexpr const char* SLD_UP = "SLD_UP";
constexpr const char* SLD_DOWN = "SLD_DOWN";
// A note knob one semitone higher or lower (the wheel, a drag with Shift held).
constexpr const char* SEMITONE_HIGHER = "SEMITONE_HIGHER";
constexpr const char* SEMITONE_LOWER = "SEMITONE_LOWER";
