// The user stream behind an FSOUND_STREAM handle. Its fields are written on the main
// thread before the stream is published to the mixing thread (FSOUND_Stream_Play) and
// read only afterwards, so the mixing thread needs no lock to use them.
#pragma once

#include "sound/fsound.h"

struct FSOUND_STREAM {
    FSOUND_STREAMCALLBACK callback;  // the fill callback
    void* userdata;                  // handed back to every callback
    int block_bytes;                 // bytes per callback: min(length, kBlockBytes), whole frames
    int channel;                     // channel it plays on, -1 while stopped (main thread only)
    char name[24];                   // names its JACK ports (NAME_L, NAME_R); may be empty
};
