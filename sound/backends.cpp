#include "sound/backend.h"

#include "sound/fsound.h"

namespace fsound {

namespace {
struct Entry {
    int output;
    const Backend* backend;
};

// Which device family serves each output code; the desk menu's codes 1, 2 and 7
// reach the same families as the console's.
constexpr Entry kOutputs[] = {
    {FSOUND_OUTPUT_NOSOUND, &kNoSoundBackend},
    {FSOUND_OUTPUT_WINMM, &kAlsaBackend},
    {FSOUND_OUTPUT_DSOUND, &kPulseBackend},
    {FSOUND_OUTPUT_OSS, &kOssBackend},
    {FSOUND_OUTPUT_ESD, &kPulseBackend},
    {FSOUND_OUTPUT_ALSA, &kAlsaBackend},
    {FSOUND_OUTPUT_ASIO, &kAlsaHwBackend},
    {FSOUND_OUTPUT_JACK, &kJackBackend},
};
}  // namespace

const Backend* backend_for(int output) {
    for (const Entry& e : kOutputs) {
        if (e.output == output) return e.backend;
    }
    return nullptr;
}

}  // namespace fsound
