// A server's transport as an output reads it for one period (JACK's jack_transport_query):
// whether it rolls, and its bar-beat-tick position and tempo when a timebase master
// gives them. Plain data, handed to the pass client on the audio thread.
#pragma once

#include <cstdint>

namespace fsound {

struct TransportState {
    bool rolling = false;
    bool has_bbt = false;  // the fields below are valid (a timebase master sets them)
    double bpm = 0.0;
    int32_t bar = 1;   // from 1
    int32_t beat = 1;  // from 1
    int32_t tick = 0;
    double ticks_per_beat = 1920.0;
    float beats_per_bar = 4.0f;
    uint32_t frame = 0;  // the transport's frame position (always valid)
};

}  // namespace fsound
