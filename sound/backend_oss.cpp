// OSS: the /dev/dsp* devices present on the system (none on a machine without a
// sound card or an OSS emulation).
#include <fcntl.h>
#include <linux/soundcard.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "sound/backend.h"
#include "sound/fsound.h"

namespace fsound {

namespace {

// Owns the descriptor from a successful oss_open until oss_close.
struct DspDevice : Device {
    explicit DspDevice(int f) : fd(f) {}
    int fd;
};

std::vector<Driver> oss_drivers() {
    std::vector<Driver> drivers;
    auto add_if_present = [&](const std::string& path) {
        struct stat st {};
        if (stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode)) drivers.push_back({path, path});
    };
    add_if_present("/dev/dsp");
    for (int i = 0; i < 16; ++i) add_if_present("/dev/dsp" + std::to_string(i));
    return drivers;
}

// Fragments of one mix block: 2^10 bytes = 256 frames, kDeviceBufferFrames / 256 of them.
constexpr int kFragmentSetting = ((kDeviceBufferFrames / kBlockFrames) << 16) | 10;
// The 10 in kFragmentSetting is the block size as a power of two, so a new block size stops the
// build here until both agree.
static_assert(kBlockBytes == 1 << 10, "OSS fragments are one mix block");

// The driver writes back the value it really chose. A request for 44100 answered with 48000
// therefore counts as refused, and the stream never plays at the wrong speed.
bool set(int fd, unsigned long request, int wanted) {
    int value = wanted;
    return ioctl(fd, request, &value) == 0 && value == wanted;
}

int oss_open(const std::string& id, int rate, Device** device) {
    const int fd = open(id.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return errno == EBUSY ? FMOD_ERR_ALLOCATED : FMOD_ERR_INIT;
    int fragments = kFragmentSetting;
    // Fragments have to be set before the format calls, as OSS fixes its buffer layout early. The
    // result is ignored because playback works with other sizes.
    ioctl(fd, SNDCTL_DSP_SETFRAGMENT, &fragments);  // a hint: drivers may round it
    if (!set(fd, SNDCTL_DSP_SETFMT, AFMT_S16_LE) || !set(fd, SNDCTL_DSP_CHANNELS, 2) ||
        !set(fd, SNDCTL_DSP_SPEED, rate)) {
        close(fd);
        return FMOD_ERR_OUTPUT_FORMAT;
    }
    auto* d = new (std::nothrow) DspDevice(fd);
    if (d == nullptr) {
        close(fd);
        return FMOD_ERR_MEMORY;
    }
    *device = d;
    return FMOD_ERR_NONE;
}

int oss_write(Device* device, const int16_t* samples, int frames) {
    auto* d = static_cast<DspDevice*>(device);
    const auto* bytes = reinterpret_cast<const char*>(samples);
    // Four bytes per stereo frame: 256 frames are 1024 bytes.
    size_t left = static_cast<size_t>(frames) * 4;
    while (left > 0) {
        const ssize_t n = write(d->fd, bytes, left);
        if (n < 0 && errno == EINTR) continue;
        // Zero is treated as a lost device as well, otherwise the loop could spin without
        // progress. A short write just goes round again with the rest.
        if (n <= 0) return -1;
        bytes += n;
        left -= static_cast<size_t>(n);
    }
    return 0;  // OSS does not report underruns
}

void oss_close(Device* device) {
    auto* d = static_cast<DspDevice*>(device);
    close(d->fd);
    delete d;
}

}  // namespace

const Backend kOssBackend = {oss_drivers, oss_open, oss_write, oss_close};

}  // namespace fsound
