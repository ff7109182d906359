// The notice hook of the window program: notices cross from the audio thread to the
// interface thread through one lock-free queue per instrument (spsc_queue.h), which the
// main loop drains. The audio thread neither waits, locks nor allocates on this path.
//
// One queue per instrument, not one for the rack: an instrument's blocks are rendered
// one at a time (its own fields would race otherwise), so its queue has one producer at
// any moment whichever thread renders it (the mixing thread, JACK's process thread, or
// any later output that renders instruments side by side).
//
// A full queue refuses the newest notice, which is then lost and counted: the window
// misses one wake-up, never a light, as it reads the steps and patterns from the
// instruments themselves. At any usual tempo a queue holds seconds of notices; at a step
// every few frames (BPM 0) it fills within one block, as SDL's own queue used to.
#pragma once

#include <cstdint>

#include "engine/voices/notices.h"

namespace SYNTH_NS {

constexpr int kNoticeQueues = 5;            // one per instrument of the rack, by id 0 to 4
constexpr uint32_t kNoticeQueueSize = 128;  // notices an instrument may have waiting

// Installs the queues as the notice hook (call it while no stream plays); `wake`, if
// not null, runs on the audio thread after each notice queued and must not block.
void install_notice_queues(void (*wake)());
// Interface thread: the next waiting notice, the instruments taken in turn; false when
// none waits. Each instrument's notices come out in the order they were posted.
bool take_notice(Notice& out);
bool notices_waiting();  // interface thread
// Notices refused so far (a full queue, or an id without a queue); any thread.
long notices_dropped();

}  // namespace SYNTH_NS
