/*
 * Pulses leave no trace: locked() is false at any time, the tempo and interval queries return 0,
 * and both resets do nothing.
 */
#include "audio/midi/tempo_tracker.h"

namespace midi {

void TempoTracker::pulse(uint32_t) {}
bool TempoTracker::locked(uint32_t) const { return false; }
double TempoTracker::frames_per_step() const { return 0.0; }
double TempoTracker::bpm(int) const { return 0.0; }
void TempoTracker::reset() {}
double TempoTracker::mean_interval() const { return 0.0; }
void TempoTracker::restart_window(double) {}

}  // namespace midi
