// Pointer input of synthdesk: one window event per call becomes PANEL_EVENT records
// posted to the panel concerned (hover, clicks, knob drags; the wheel and Shift drags
// on note knobs by semitones), widget moves with the right button, keys (Escape quits,
// F1 full screen, F2 layout dump, F3 / F4 load / save the rack through the name box, F9
// records, F10 exports MIDI, the pattern keys on the panel under the pointer), window
// resizes, and the pattern and step notices that the instruments post from the audio
// thread. Pointer positions are scaled from the window to the 800 x 625 layout (window_view.h).
//
// After each call, changed_panels holds the indexes (in `panels`) of the panels that
// must handle their queue and be redrawn, in the order they were marked.
// Main thread only.
#pragma once

#include <SDL.h>

#include <vector>

// What input does to the window and the process. Start-up puts the real window's in
// place (window_actions.h); until then only quit does anything (it ends the process).
// Tests and the fuzzer put recorders in their place.
struct InputActions {
    void (*show_cursor)(int on);           // pointer shown (1) or hidden (0)
    void (*warp)(int x, int y);            // puts the pointer at (x, y) in window pixels
    void (*quit)(int status);              // quit_program: ends the process
    void (*toggle_full_screen)();          // on the window surface
    int (*resize)(int width, int height);  // reopens the mode; 0 when that failed
    void (*dump_layouts)();                // F2: every panel's dump_layout, in list order
};
extern InputActions input_actions;

extern std::vector<int> changed_panels;  // panels the last event changed, no repeats
extern bool close_requested;             // set by a window-close request (SDL_QUIT)
extern bool window_exposed;              // set by a resize or an exposure: show the frame again
extern bool notice_taken;                // the last event was a step or pattern notice

int handle_input();                     // takes at most one event: 0 if none was waiting
void handle_event(const SDL_Event& e);  // acts on one event (handle_input's body)
void mark_panel_changed(int index);     // appends index unless it is there already
void reset_input_state();  // no drag, grab or hover; pointer at (0, 0); the song strip closed
