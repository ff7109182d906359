// Drives the sound layer for the end-to-end tests and the latency benchmark.
//   audio_probe sine OUTPUT SECONDS HZ       a sine at half scale on driver 0 of OUTPUT
//   audio_probe instrument OUTPUT SECONDS REF.raw
//       a console-generation OSC with Power on, through the instrument streams; REF.raw
//       receives the same instrument rendered offline (s16le stereo) for comparison
// Prints "playing" once the stream runs, then "done underruns=N losses=L" (L: times the device
// failed).
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "rack/setup.h"
#include "rack/streams.h"
#include "sound/fsound.h"

namespace {

struct Sine {
    double phase = 0.0;
    double step = 0.0;  // cycles per frame
};

signed char sine_fill(FSOUND_STREAM*, void* buff, int len, void* userdata) {
    auto* sine = static_cast<Sine*>(userdata);
    auto* out = static_cast<int16_t*>(buff);
    for (int i = 0; i < len / 4; ++i) {
        const auto v = static_cast<int16_t>(16384.0 * std::sin(2.0 * M_PI * sine->phase));
        out[2 * i] = out[2 * i + 1] = v;
        sine->phase = std::fmod(sine->phase + sine->step, 1.0);
    }
    return 1;
}

void open_library(int output) {
    if (!FSOUND_SetOutput(output) || FSOUND_GetNumDrivers() < 1 || !FSOUND_SetDriver(0) ||
        !FSOUND_Init(44100, 32, 0)) {
        printf("init failed: %s\n", FMOD_ErrorString(FSOUND_GetError()));
        exit(2);
    }
    printf("driver %s\n", FSOUND_GetDriverName(0));
}

void play_for(double seconds) {
    printf("playing\n");
    fflush(stdout);
    usleep(static_cast<useconds_t>(seconds * 1e6));
}

int play_sine(int output, double seconds, double hz) {
    open_library(output);
    Sine sine{0.0, hz / 44100.0};
    FSOUND_STREAM* s = FSOUND_Stream_Create(sine_fill, 65536, FSOUND_STREAM_MODE, 44100, &sine);
    if (s == nullptr || FSOUND_Stream_Play(0, s) < 0) return 3;
    play_for(seconds);
    FSOUND_Stream_Close(s);
    return 0;
}

// The same instrument rendered without the layer, for the recording to be compared with.
void render_reference(const char* path, double seconds) {
    term::OSC osc;
    osc.set_Power_Toggle();
    std::vector<int16_t> buf(static_cast<size_t>(seconds * 44100) * 2);
    osc.callback(nullptr, buf.data(), static_cast<int>(buf.size() * 2), nullptr);
    FILE* f = fopen(path, "wb");
    if (f == nullptr) exit(4);
    fwrite(buf.data(), 2, buf.size(), f);
    fclose(f);
}

int play_instrument(int output, double seconds, const char* reference) {
    render_reference(reference, seconds);
    term::BPM = 133;
    open_library(output);
    term::OSC osc;
    osc.set_Power_Toggle();
    std::vector<term::INSTRUMENT*> list{&osc};
    term::create_streams(list);
    term::play_stream(0, &osc);
    play_for(seconds);
    term::close_streams(list);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: audio_probe sine|instrument OUTPUT SECONDS HZ|REF.raw\n");
        return 2;
    }
    const int output = atoi(argv[2]);
    const double seconds = atof(argv[3]);
    int rc = std::strcmp(argv[1], "sine") == 0 ? play_sine(output, seconds, atof(argv[4]))
                                               : play_instrument(output, seconds, argv[4]);
    const long underruns = fsound::underruns();
    const int losses = fsound::output_status().losses;
    FSOUND_Close();
    printf("done underruns=%ld losses=%d\n", underruns, losses);
    return rc;
}
