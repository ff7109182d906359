#include "sound/backend.h"

#include <new>

#include "sound/fsound.h"
#include "sound/jack_output.h"
#include "sound/mixer.h"
#include "sound/output.h"

namespace fsound {

namespace {

// A device family: written by the mixing thread.
template <const Backend& B>
std::vector<Driver> device_drivers() {
    return B.list_drivers();
}
template <const Backend& B>
Output* device_output() {
    return new (std::nothrow) Mixer(&B);
}

// A JACK client, named and connected as the program asked before FSOUND_Init.
Output* jack_output() { return new (std::nothrow) JackOutput(jack_options()); }

template <const Backend& B>
constexpr OutputKind kDevice = {device_drivers<B>, device_output<B>};
constexpr OutputKind kJack = {jack_drivers, jack_output};

struct Entry {
    int output;
    const OutputKind* kind;
};

// Which output serves each code; the desk menu's codes 1, 2 and 7 reach the same
// families as the console's.
constexpr Entry kOutputs[] = {
    {FSOUND_OUTPUT_NOSOUND, &kDevice<kNoSoundBackend>},
    {FSOUND_OUTPUT_WINMM, &kDevice<kAlsaBackend>},
    {FSOUND_OUTPUT_DSOUND, &kDevice<kPulseBackend>},
    {FSOUND_OUTPUT_OSS, &kDevice<kOssBackend>},
    {FSOUND_OUTPUT_ESD, &kDevice<kPulseBackend>},
    {FSOUND_OUTPUT_ALSA, &kDevice<kAlsaBackend>},
    {FSOUND_OUTPUT_ASIO, &kDevice<kAlsaHwBackend>},
    {FSOUND_OUTPUT_JACK, &kJack},
};

}  // namespace

const OutputKind* output_kind(int code) {
    for (const Entry& e : kOutputs) {
        if (e.output == code) return e.kind;
    }
    return nullptr;
}

}  // namespace fsound
