// The output's health in the window: while the device is lost, and for a few seconds
// once it is back, the window caption (and one console line at each change) says so.
#pragma once

// Call once per main-loop turn, on the main thread; costs a few atomic loads when
// nothing changes.
void show_output_status();
