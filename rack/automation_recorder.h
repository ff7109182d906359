// The automation recorder's own thread: it takes the knob moves the audio thread stamped
// into the lanes and publishes them within a few milliseconds, so that a move made just
// before the section comes round is played on the very next pass, whatever the main loop
// is doing (synthterm's pass is 150 ms, the window's loop waits for events).
//
// Thread: start and stop from the main thread; the thread itself only calls
// automation::pump() (engine/compose/automation_player.h).
#pragma once

namespace SYNTH_NS {
namespace automation {

// Starts the thread once (later calls do nothing); false when no thread can be had, and
// then the main loop's own pump is all there is.
bool start_recorder();
// Stops and joins it after a last pump (at exit, or at a test's end).
void stop_recorder();

}  // namespace automation
}  // namespace SYNTH_NS
