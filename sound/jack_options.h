// What the program tells the sound layer about its JACK output before FSOUND_Init:
// the client's name and behaviour, and the names of the streams' ports. Main thread only.
#pragma once

#include <string>

struct FSOUND_STREAM;

namespace fsound {

struct JackOptions {
    std::string client_name = "synthrack";
    bool connect = true;     // master pair to the system playback ports at start
    bool transport = false;  // read the JACK transport and hand it to the pass client
};

void set_jack_options(const JackOptions& options);  // before FSOUND_Init
const JackOptions& jack_options();
// Names the stream's JACK ports (NAME_L, NAME_R); before FSOUND_Stream_Play. Other
// outputs ignore it. Longer names are cut to 23 characters.
void set_stream_name(FSOUND_STREAM* stream, const char* name);

}  // namespace fsound
