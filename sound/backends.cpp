#include "sound/backend.h"

#include "sound/fsound.h"

namespace fsound {

namespace {
struct Entry {
    int output;
    const Backend* backend;
    const char* none;  // why its driver list can be empty, and what to try then
};

constexpr const char* kNoServer =
    "No sound server answers (PulseAudio or PipeWire): start one (pulseaudio --start), or "
    "choose another output; --output nosound plays in silence.";
constexpr const char* kNoAlsaDevice =
    "No ALSA playback device: no sound card, and no sound server behind ALSA's default device; "
    "start PulseAudio (pulseaudio --start), or use --output jack or --output nosound.";
constexpr const char* kNoAlsaCard =
    "No ALSA sound card (hw: devices): use --output pulse, --output jack or --output nosound.";
constexpr const char* kNoDsp =
    "No OSS device (/dev/dsp): load the kernel's OSS emulation (modprobe snd-pcm-oss), or use "
    "--output alsa, --output pulse or --output nosound.";

// Which device family serves each output code; the desk menu's codes 1, 2 and 7
// reach the same families as the console's.
constexpr Entry kOutputs[] = {
    {FSOUND_OUTPUT_NOSOUND, &kNoSoundBackend, ""},
    {FSOUND_OUTPUT_WINMM, &kAlsaBackend, kNoAlsaDevice},
    {FSOUND_OUTPUT_DSOUND, &kPulseBackend, kNoServer},
    {FSOUND_OUTPUT_OSS, &kOssBackend, kNoDsp},
    {FSOUND_OUTPUT_ESD, &kPulseBackend, kNoServer},
    {FSOUND_OUTPUT_ALSA, &kAlsaBackend, kNoAlsaDevice},
    {FSOUND_OUTPUT_ASIO, &kAlsaHwBackend, kNoAlsaCard},
    {FSOUND_OUTPUT_JACK, &kJackBackend, ""},
};

const Entry* entry_for(int output) {
    for (const Entry& e : kOutputs) {
        if (e.output == output) return &e;
    }
    return nullptr;
}
}  // namespace

const Backend* backend_for(int output) {
    const Entry* e = entry_for(output);
    return e != nullptr ? e->backend : nullptr;
}

const char* why_no_drivers(int output) {
    const Entry* e = entry_for(output);
    return e != nullptr ? e->none : "";
}

}  // namespace fsound
