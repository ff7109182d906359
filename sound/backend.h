// One output device family per back-end, behind one small interface. The mixing
// thread owns an open device: it alone calls write() between open() and close().
// (The output codes map to back-ends, or to JACK, in sound/output.h.)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fsound {

// An open device; each back-end derives its own (with its handles) from it.
struct Device {};

struct Driver {
    std::string name;  // printable: what the device is
    std::string id;    // what open() takes: ALSA PCM name, sink name or device path
};

struct Backend {
    // The devices this back-end can open, the system's default first.
    std::vector<Driver> (*list_drivers)();
    // Opens `id` for 16-bit stereo at `rate`; returns 0 or an FMOD_ERRORS code.
    int (*open)(const std::string& id, int rate, Device** device);
    // Blocks until `frames` stereo frames are queued. Returns the underruns seen on
    // the way (0 or more), or -1 when the device is lost.
    int (*write)(Device* device, const int16_t* samples, int frames);
    void (*close)(Device* device);
};

// The back-ends, one per file.
extern const Backend kAlsaBackend;     // every ALSA PCM device
extern const Backend kAlsaHwBackend;   // ALSA "hw:" devices only
extern const Backend kPulseBackend;    // the sound daemon's sinks
extern const Backend kOssBackend;      // /dev/dsp*
extern const Backend kNoSoundBackend;  // no device, real-time pace

}  // namespace fsound
