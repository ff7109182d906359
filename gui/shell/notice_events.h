// The engine's notices as SDL user events. The audio thread only queues them
// (engine/notice_queue.h) and wakes the main loop; the main loop turns them into the
// events pointer input takes: code 1 at a pattern end, 0 at a step, data1 an 80-byte
// heap text "%d_BEEP_%d" (pointer input frees it), data2 null.
#pragma once

// Installs the queues as the notice hook; call it before any stream plays.
void install_notice_events();

// Main thread: moves the waiting notices into SDL's event queue, leaving room there for
// the user's input; notices that find no room wait for the next turn. Returns how many
// were moved. A notice SDL refuses all the same is dropped, its text freed.
int deliver_notices();

// Main thread: notices wait to be delivered.
bool notices_pending();
