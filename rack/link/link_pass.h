// A Link session driving the rack, once per block on the rendering thread: the session's
// tempo becomes the rack's (through the one tempo writer), the tempo keys change the
// session's tempo, every instrument's steps are put on the session's beat grid (a bar of
// four beats is a pattern of 16 steps), and with start/stop sync the session starts and
// stops the rack.
//
// Uses only Link's audio-thread calls: no lock, no allocation, no print.
#pragma once

#include <cstdint>
#include <vector>

#include <ableton/Link.hpp>
#include <ableton/link/HostTimeFilter.hpp>

#include "rack/link/beat_grid.h"
#include "engine/instrument.h"

namespace SYNTH_NS {

class LinkPass {
public:
    // Start of a block of `frames` frames at `rate` frames per second. True while Link
    // drives the rack (joined); false hands the tempo back once, then costs one load.
    bool begin(int frames, int rate, const std::vector<INSTRUMENT*>& list);

    // The session stopped the rack (start/stop sync); the streams are held meanwhile.
    bool stopped() const { return stopped_; }

private:
    void start_stop(const ableton::Link::SessionState& state, std::chrono::microseconds block_end);
    void place_steps(const link_sync::GridPoint& grid, const std::vector<INSTRUMENT*>& list);

    ableton::link::HostTimeFilter<ableton::link::platform::Clock> host_time_;
    double frames_ = 0.0;   // frames rendered since the first block: the filter's sample time
    bool driving_ = false;  // Link drove the last block
    bool stopped_ = false;  // by the session's start/stop
};

}  // namespace SYNTH_NS
