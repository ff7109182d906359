// The console program's five instruments, in its list order and on its channels.
#pragma once

#include <vector>

#include "rack/streams.h"

struct TermRack {
    term::TB303 tb303_a, tb303_b;
    term::TB808 tb808_a, tb808_b;
    term::OSC osc;
    std::vector<term::INSTRUMENT*> list{&tb808_b, &tb808_a, &tb303_b, &tb303_a,
                                        &osc};  // creation order
    std::vector<term::INSTRUMENT*> channels{&tb303_a, &tb303_b, &tb808_a, &tb808_b,
                                            &osc};  // channel 0 .. 4

    // Creates the streams and plays them, as the program does after its audio setup.
    void start() {
        term::create_streams(list);
        for (int c = 0; c < 5; ++c) term::play_stream(c, channels[static_cast<size_t>(c)]);
    }
};
