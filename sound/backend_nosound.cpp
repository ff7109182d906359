// NoSound: no device at all. Writes are paced by the clock so the streams run at
// the pace they would on a sound card (their step clocks, notices and channel counts
// behave as with sound).
#include <new>

#include "sound/backend.h"
#include "sound/fsound.h"
#include "sound/pacer.h"

namespace fsound {

namespace {

struct ClockDevice : Device {
    Pacer pacer;
};

// The one driver: named for what it is.
std::vector<Driver> nosound_drivers() { return {{"Silent clock (no device)", "nosound"}}; }

int nosound_open(const std::string&, int rate, Device** device) {
    auto* d = new (std::nothrow) ClockDevice;
    if (d == nullptr) return FMOD_ERR_MEMORY;
    d->pacer.start(rate);
    *device = d;
    return FMOD_ERR_NONE;
}

int nosound_write(Device* d, const int16_t*, int frames) {
    return static_cast<ClockDevice*>(d)->pacer.wait(frames);
}

void nosound_close(Device* d) { delete static_cast<ClockDevice*>(d); }

}  // namespace

const Backend kNoSoundBackend = {nosound_drivers, nosound_open, nosound_write, nosound_close};

}  // namespace fsound
