// ALSA PCM devices through libasound: every playback PCM the configuration knows
// ("default" first), or only the "hw:" devices, opened directly without plug-ins.
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "sound/backend.h"
#include "sound/fsound.h"

namespace fsound {

namespace {

// Periods of half a mix block, five of them (14.5 ms): the ALSA path to a sound server
// (the pulse plug-in) adds the server's own latency on top, so the device keeps less
// than kDeviceBufferFrames. (The plug-in wants at least three periods per buffer.)
constexpr int kAlsaPeriodFrames = kBlockFrames / 2;
constexpr int kAlsaBufferFrames = 5 * kAlsaPeriodFrames;
static_assert(kAlsaBufferFrames <= kDeviceBufferFrames, "within the layer's device budget");

constexpr int kStallMs = 2000;  // no room for this long: the device is lost

struct PcmDevice : Device {
    explicit PcmDevice(snd_pcm_t* p) : pcm(p) {}
    snd_pcm_t* pcm;
};

// libasound prints its own complaints on stderr by default; the layer reports
// failures through its error codes instead, so the console menus stay clean.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

void silence_alsa_messages() { snd_lib_error_set_handler(quiet_alsa); }

// "HDA Intel, ALC892 Analog\nFront speakers" -> one line.
std::string one_line(const char* text) {
    std::string s = text != nullptr ? text : "";
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

std::vector<Driver> pcm_drivers(bool hw_only) {
    silence_alsa_messages();
    std::vector<Driver> drivers;
    void** hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) < 0) return drivers;
    for (void** h = hints; *h != nullptr; ++h) {
        char* name = snd_device_name_get_hint(*h, "NAME");
        char* desc = snd_device_name_get_hint(*h, "DESC");
        char* ioid = snd_device_name_get_hint(*h, "IOID");  // null: both directions
        const bool output = ioid == nullptr || std::strcmp(ioid, "Output") == 0;
        if (name != nullptr && output && (!hw_only || std::strncmp(name, "hw:", 3) == 0)) {
            Driver d{name, name};
            if (desc != nullptr) d.name += " - " + one_line(desc);
            drivers.push_back(d);
        }
        free(name);
        free(desc);
        free(ioid);
    }
    snd_device_name_free_hint(hints);
    // The system's own choice comes first.
    std::stable_partition(drivers.begin(), drivers.end(),
                          [](const Driver& d) { return d.id == "default"; });
    return drivers;
}

std::vector<Driver> all_drivers() { return pcm_drivers(false); }
std::vector<Driver> hw_drivers() { return pcm_drivers(true); }

// 16-bit stereo at `rate`, kAlsaPeriodFrames per period, kAlsaBufferFrames in all.
// Returns 0 or FMOD_ERR_OUTPUT_FORMAT.
int configure(snd_pcm_t* pcm, int rate) {
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    unsigned int exact_rate = static_cast<unsigned int>(rate);
    snd_pcm_uframes_t period = kAlsaPeriodFrames;
    snd_pcm_uframes_t buffer = kAlsaBufferFrames;
    if (snd_pcm_hw_params_any(pcm, hw) < 0 ||
        snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0 ||
        snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16_LE) < 0 ||
        snd_pcm_hw_params_set_channels(pcm, hw, 2) < 0 ||
        snd_pcm_hw_params_set_rate(pcm, hw, exact_rate, 0) < 0 ||
        snd_pcm_hw_params_set_period_size_near(pcm, hw, &period, nullptr) < 0 ||
        snd_pcm_hw_params_set_buffer_size_near(pcm, hw, &buffer) < 0 ||
        snd_pcm_hw_params(pcm, hw) < 0) {
        return FMOD_ERR_OUTPUT_FORMAT;
    }
    // Start once two blocks are queued, so the first write does not underrun at once.
    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    if (snd_pcm_sw_params_current(pcm, sw) == 0) {
        snd_pcm_sw_params_set_start_threshold(pcm, sw,
                                              std::min<snd_pcm_uframes_t>(2 * period, buffer));
        snd_pcm_sw_params(pcm, sw);
    }
    return snd_pcm_prepare(pcm) < 0 ? FMOD_ERR_INIT : FMOD_ERR_NONE;
}

int alsa_open(const std::string& id, int rate, Device** device) {
    silence_alsa_messages();
    snd_pcm_t* pcm = nullptr;
    const int err = snd_pcm_open(&pcm, id.c_str(), SND_PCM_STREAM_PLAYBACK, 0);
    if (err < 0) return err == -EBUSY ? FMOD_ERR_ALLOCATED : FMOD_ERR_INIT;
    // Writes never block: alsa_write waits for room itself, with a time limit.
    const int code = snd_pcm_nonblock(pcm, 1) < 0 ? FMOD_ERR_INIT : configure(pcm, rate);
    PcmDevice* d = code == FMOD_ERR_NONE ? new (std::nothrow) PcmDevice(pcm) : nullptr;
    if (d == nullptr) {
        snd_pcm_close(pcm);
        return code != FMOD_ERR_NONE ? code : FMOD_ERR_MEMORY;
    }
    *device = d;
    return FMOD_ERR_NONE;
}

int alsa_write(Device* device, const int16_t* samples, int frames) {
    auto* d = static_cast<PcmDevice*>(device);
    int underruns = 0;
    while (frames > 0) {
        snd_pcm_sframes_t n =
            snd_pcm_writei(d->pcm, samples, static_cast<snd_pcm_uframes_t>(frames));
        if (n >= 0) {
            samples += 2 * n;
            frames -= static_cast<int>(n);
            continue;
        }
        if (n == -EAGAIN) {
            // Full: wait for room. A device that takes nothing for kStallMs is lost (a
            // stopped sound server behind the plug-in would otherwise hold us for ever).
            const int ready = snd_pcm_wait(d->pcm, kStallMs);
            if (ready == 0) return -1;
            if (ready > 0) continue;
            n = ready;  // an underrun or a suspend seen while waiting
        }
        if (n == -EPIPE) ++underruns;  // the device ran dry: prepare and go on
        if (n == -EINTR) continue;
        if (snd_pcm_recover(d->pcm, static_cast<int>(n), 1) < 0) return -1;
    }
    return underruns;
}

void alsa_close(Device* device) {
    auto* d = static_cast<PcmDevice*>(device);
    snd_pcm_drop(d->pcm);
    snd_pcm_close(d->pcm);
    delete d;
}

}  // namespace

const Backend kAlsaBackend = {all_drivers, alsa_open, alsa_write, alsa_close};
const Backend kAlsaHwBackend = {hw_drivers, alsa_open, alsa_write, alsa_close};

}  // namespace fsound
