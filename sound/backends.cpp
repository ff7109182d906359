#include <new>

#include "sound/backend.h"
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

// Which output serves each code; the desk menu's codes 1, 2 and 7 reach the same
// families as the console's.
constexpr Entry kOutputs[] = {
    {FSOUND_OUTPUT_NOSOUND, &kDevice<kNoSoundBackend>, ""},
    {FSOUND_OUTPUT_WINMM, &kDevice<kAlsaBackend>, kNoAlsaDevice},
    {FSOUND_OUTPUT_DSOUND, &kDevice<kPulseBackend>, kNoServer},
    {FSOUND_OUTPUT_OSS, &kDevice<kOssBackend>, kNoDsp},
    {FSOUND_OUTPUT_ESD, &kDevice<kPulseBackend>, kNoServer},
    {FSOUND_OUTPUT_ALSA, &kDevice<kAlsaBackend>, kNoAlsaDevice},
    {FSOUND_OUTPUT_ASIO, &kDevice<kAlsaHwBackend>, kNoAlsaCard},
    {FSOUND_OUTPUT_JACK, &kJack, ""},
};

const Entry* entry_for(int code) {
    for (const Entry& e : kOutputs) {
        if (e.output == code) return &e;
    }
    return nullptr;
}

}  // namespace

const OutputKind* output_kind(int code) {
    const Entry* e = entry_for(code);
    return e != nullptr ? e->kind : nullptr;
}

const char* why_no_drivers(int output) {
    const Entry* e = entry_for(output);
    return e != nullptr ? e->none : "";
}

}  // namespace fsound
