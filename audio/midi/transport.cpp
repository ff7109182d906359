/*
 * update() returns a value-initialised ClockAction, and both conversions give 0 for any input.
 */
#include "audio/midi/transport.h"

namespace midi {

ClockAction TransportFollower::update(const TransportState&) { return {}; }
double TransportFollower::frames_per_step(double) const { return 0.0; }
int32_t sixteenth_of(const TransportState&) { return 0; }

}  // namespace midi
