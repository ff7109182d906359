// A Link session driving the rack, once per block on the rendering thread: the session's
// tempo becomes the rack's (through the one tempo writer), the tempo keys change the
// session's tempo, every instrument's steps are put on the session's beat grid (a bar of
// four beats is a pattern of 16 steps), and with start/stop sync the rack's play state and
// the session's follow each other. The screens' sync line shows the session and its peers.
//
// Uses only Link's audio-thread calls: no lock, no allocation, no print.
#pragma once

#include <ableton/Link.hpp>
#include <ableton/link/HostTimeFilter.hpp>
#include <chrono>
#include <vector>

#include "engine/instrument.h"
#include "rack/midi/step_grid.h"

namespace SYNTH_NS {

class LinkPass {
  public:
    // Start of a block of `frames` frames at `rate` frames per second, heard `latency`
    // frames after the block begins, before the play requests are taken. True while Link drives the
    // rack (joined): the session's tempo is in force, the tempo keys' requests went to the session,
    // and a start or stop of the session's waits as a play request. False hands the tempo back
    // once, then costs a load.
    bool begin(int frames, int rate, int latency, const std::vector<INSTRUMENT*>& list);
    // After the play requests, while the rack plays: every step clock on the block's grid.
    void place_steps(const std::vector<INSTRUMENT*>& list) const;

    bool driving() const { return driving_; }
    const midi::StepPlace& place() const { return place_; }  // this block's, on the grid

  private:
    void join(ableton::Link& link, ableton::Link::SessionState& state,
              std::chrono::microseconds at);
    bool start_stop(ableton::Link::SessionState& state, std::chrono::microseconds at,
                    std::chrono::microseconds block_end);

    ableton::link::HostTimeFilter<ableton::link::platform::Clock> host_time_;
    double frames_ = 0.0;          // frames rendered since joining: the filter's sample time
    bool driving_ = false;         // Link drove the last block
    bool rack_playing_ = true;     // the rack's play state as the last block left it
    bool session_playing_ = true;  // the session's, as the last block saw it
    midi::StepPlace place_;        // this block's place on the session's grid
};

}  // namespace SYNTH_NS
