#include "gui/shell/output_choice.h"

#include <unistd.h>

#include "engine/voices/rack.h"
#include "gui/shell/last_output.h"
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

// True when the output opens with its first driver (opened and closed again).
bool opens(const std::string& name) {
    constexpr int kChannels = 32;
    const int code = named_output(kDeskOutputMenu, name);
    if (code == kOutputNotBuilt || FSOUND_SetOutput(code) == 0 || FSOUND_GetNumDrivers() <= 0 ||
        discards_everything(FSOUND_GetDriverName(0)))
        return false;
    if (FSOUND_Init(desk::Frequency, kChannels, 0) == 0) return false;
    FSOUND_Close();
    return true;
}

}  // namespace

std::string first_working_output() {
    constexpr const char* kTried[] = {"pulse", "alsa", "jack", "oss"};
    for (const char* name : kTried)
        if (opens(name)) return name;
    return "nosound";
}

std::string output_without_terminal(bool* last) {
    const std::string kept = last_output();
    *last = !kept.empty() && opens(kept);
    return *last ? kept : first_working_output();
}
