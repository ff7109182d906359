/*
 * Tempo, start and stop change nothing, and period() reports 0 events.
 */
#include "audio/midi/clock_out.h"

namespace midi {

void ClockOut::set_tempo(double, double) {}
void ClockOut::start() {}
void ClockOut::stop() {}
int ClockOut::period(uint32_t, OutEvent*, int) { return 0; }

}  // namespace midi
