#include "gui/shell/output_choice.h"

#include <unistd.h>

#include "engine/voices/rack.h"
#include "rack/setup.h"
#include "sound/fsound.h"

bool menus_unanswerable(const options::Options& chosen) {
    return chosen.output.empty() && !chosen.midi_help && isatty(STDIN_FILENO) == 0;
}

namespace {

// ALSA with no sound card and no server lists its "null" device first: it opens, and
// discards everything. That is silence under another name.
bool discards_everything(const char* driver) {
    return driver == nullptr || std::strncmp(driver, "null", 4) == 0;
}

}  // namespace

std::string first_working_output() {
    constexpr const char* kTried[] = {"pulse", "alsa", "jack", "oss"};
    constexpr int kChannels = 32;
    for (const char* name : kTried) {
        const int code = named_output(kDeskOutputMenu, name);
        if (code == kOutputNotBuilt || FSOUND_SetOutput(code) == 0 || FSOUND_GetNumDrivers() <= 0 ||
            discards_everything(FSOUND_GetDriverName(0)))
            continue;
        if (FSOUND_Init(desk::Frequency, kChannels, 0) == 0) continue;
        FSOUND_Close();
        return name;
    }
    return "nosound";
}
