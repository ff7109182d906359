// A Link session driving the rack, once per block on the rendering thread: the session's
// tempo becomes the rack's (through the one tempo writer), the tempo keys change the
// session's tempo, every instrument's steps are put on the session's beat grid (a bar of
// four beats is a pattern of 16 steps), and with start/stop sync the rack's play state and
// the session's follow each other. The screens' sync line shows the session and its peers.
//
// Uses only Link's audio-thread calls: no lock, no allocation, no print (the pass's state is
// made with the rack, on the interface thread).
//
// Link and asio are compiled only by the files of rack/link: the pass's state, which holds
// Link's types, is defined in link_pass.cpp, so the rack's streams and MIDI that include
// this header never compile them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/instrument.h"

namespace SYNTH_NS {

class LinkPass {
  public:
    LinkPass();
    ~LinkPass();
    LinkPass(const LinkPass&) = delete;
    LinkPass& operator=(const LinkPass&) = delete;

    // Start of a block of `frames` frames at `rate` frames per second, heard `latency`
    // frames after the block begins, before the play requests are taken. True while Link drives the
    // rack (joined): the session's tempo is in force, the tempo keys' requests went to the session,
    // and a start or stop of the session's waits as a play request. False hands the tempo back
    // once, then costs a load.
    bool begin(int frames, int rate, int latency, const std::vector<INSTRUMENT*>& list);
    // After the play requests, while the rack plays: every step clock on the block's grid.
    void place_steps(const std::vector<INSTRUMENT*>& list) const;

    bool driving() const;
    int64_t sixteenth() const;  // the sixteenth this block is in on the session's grid

  private:
    struct Impl;  // Link's filter and the session as the last block left it
    std::unique_ptr<Impl> impl_;
};

}  // namespace SYNTH_NS
