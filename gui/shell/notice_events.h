// The engine's notices as SDL user events: code 1 at a pattern end, 0 at a step, data1
// the engine's 80-byte heap text "%d_BEEP_%d" (pointer input frees it), data2 null.
#pragma once

// Installs the hook; call it before any stream plays (video must be initialised).
void install_notice_events();

// The hook itself (audio thread). A full event queue refuses the event: its text is
// freed and the notice dropped. A notice taken wakes the main loop if it sleeps.
void post_notice_event(int code, char* text, int frame, void* context);
