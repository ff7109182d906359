#include "gui/panels/silent_controls.h"

#include <cstring>

#include "gui/panels/panel_kinds.h"

const char* const kDrumSilent[] = {"BUTTON_TOGGLE_ENVELOPPE",
                                   "SLD_4_BASE",
                                   "BUTTON_TOGGLE_NOISE",
                                   "SLD_NOISE_",
                                   "BUTTON_TOGGLE_LFO",
                                   "SLD_LFO_",
                                   nullptr};
const char* const kOscSilent[] = {"BUTTON_TOGGLE_NOISE", "SLD_NOISE_", "BUTTON_PATTERN_", nullptr};

bool silent_control(const PanelKind* kind, const char* instance_name) {
    if (kind == nullptr || kind->silent == nullptr) return false;
    for (const char* const* item = kind->silent; *item != nullptr; ++item)
        if (std::strstr(instance_name, *item) != nullptr) return true;
    return false;
}
