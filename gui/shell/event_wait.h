// Sleeping until the window has something to do: the main loop waits on the X
// connection's socket (pointer, keys, window events) and on a wake-up pipe that the
// audio thread's notices write, with a time-out for the next frame. An idle window
// thus costs nothing, and an event is taken as soon as it comes.
//
// Without an X connection (another SDL video driver) the wait is cut to a few
// milliseconds at a time, as the loop cannot see that driver's events arrive.
#pragma once

bool init_event_wait();  // after init_video; false when there is no X socket to wait on
// Main thread: returns at once if SDL already holds an event or `pending` (if given)
// says other work waits, else when the socket or the pipe becomes readable, or after
// timeout_ms (-1: no time-out).
void wait_for_events(int timeout_ms, bool (*pending)() = nullptr);
// Any thread (the notice hook on the audio thread): wakes the main loop if it is
// waiting, once the caller has handed over what `pending` looks for. Does not block,
// lock or allocate: one non-blocking write of one byte, only while the loop waits.
void wake_main_loop();
