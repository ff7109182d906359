// JACK in the output menus: its one driver is the server the client will join. JACK
// calls the layer rather than being written to, so FSOUND_Init hands this output to
// JackOutput (audio/jack_output.h) and the device operations below are never used.
#include <cstdlib>

#include "sound/backend.h"
#include "sound/fsound.h"

namespace fsound {

namespace {

// The server named by JACK_DEFAULT_SERVER, as libjack chooses it.
std::vector<Driver> jack_drivers() {
    const char* server = std::getenv("JACK_DEFAULT_SERVER");
    const std::string name = server != nullptr && server[0] != '\0' ? server : "default";
    return {{"JACK server \"" + name + "\"", name}};
}

int jack_open(const std::string&, int, Device**) { return FMOD_ERR_INIT; }
int jack_write(Device*, const int16_t*, int) { return -1; }
void jack_close(Device*) {}

}  // namespace

const Backend kJackBackend = {jack_drivers, jack_open, jack_write, jack_close};

}  // namespace fsound
