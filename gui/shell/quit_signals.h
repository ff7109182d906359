// SIGINT, SIGTERM and SIGHUP in synthdesk. During start-up (the audio menus, the data
// files, the panels) each ends the program at once, the terminal given back as it was,
// by the signal's own default action so the shell sees the true cause; nothing of the
// rack exists yet that could be lost. Once the main loop runs, the first one ends the
// loop as a closed window does (the streams are closed, unsaved changes are said), and
// a second one ends the program at once.
// A signal that was ignored when the program started (nohup) stays ignored.
// Main thread; the handlers only set a flag, restore the terminal and wake the loop.
#pragma once

void quit_at_once_on_signals();  // first thing at start-up
void quit_loop_on_signals();     // just before the main loop
bool quit_signalled();           // the main loop's signal came
