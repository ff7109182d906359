// A short message in the window, for what a key or a click did that nothing else shows
// (a save, a copy, an undo with nothing to undo, a refused paste, the file F9 or F10
// wrote): printed on a plate in the title bar of the panel it concerns, for a few
// seconds, dimmer in its last second, then gone. The console line that some of them
// also print stays as it was. One message at a time: a new one replaces the last.
//
// How the window uses it: a panel's refresh calls draw_message(); the main loop calls
// take_message_change() once a turn and draws again the panel it names.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

class INSTRUMENT_GUI;

constexpr uint32_t kMessageMs = 3000;  // shown in full
constexpr uint32_t kFadingMs = 1000;   // then dimmer, then gone

void show_message(const INSTRUMENT_GUI* panel, const std::string& text);

enum class MessageStage { None, Shown, Fading };
// What `panel` shows now.
MessageStage message_stage(const INSTRUMENT_GUI& panel);
const std::string& message_text();  // the last message's text

// Draws the panel's message, if it has one, over its title bar.
void draw_message(const INSTRUMENT_GUI& panel);

// The panel whose message came, began to fade or went since the last call; null if none.
// A panel replaced by a new message's panel is the next call's answer.
const INSTRUMENT_GUI* take_message_change();

// The milliseconds clock (SDL_GetTicks unless a test sets another).
void set_message_clock(uint32_t (*now)());
