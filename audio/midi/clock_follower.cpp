/*
 * Both handlers ignore their arguments and return a value-initialised ClockAction.
 */
#include "audio/midi/clock_follower.h"

namespace midi {

ClockAction ClockFollower::on_message(const Message&, uint32_t) { return {}; }
ClockAction ClockFollower::on_pulse(uint32_t, uint32_t) { return {}; }

}  // namespace midi
