// The bundle's entry point: one descriptor per instrument kind.
#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include <cstring>

#include "plugins/lv2/instance.h"
#include "plugins/lv2/state.h"
#include "plugins/lv2/uris.h"

namespace plugin {

namespace {

// A plugin's URI is the bundle's and the name of its instrument's kind.
Kind kind_of(const char* uri) {
    const size_t base = std::strlen(SYNTHRACK_LV2_URI);
    if (std::strncmp(uri, SYNTHRACK_LV2_URI, base) != 0) return nullptr;
    return desk::find_kind(uri + base);
}

LV2_Handle instantiate(const LV2_Descriptor* descriptor, double rate, const char*,
                       const LV2_Feature* const* features) {
    LV2_URID_Map* map = nullptr;
    for (int i = 0; features != nullptr && features[i] != nullptr; ++i)
        if (std::strcmp(features[i]->URI, LV2_URID__map) == 0)
            map = static_cast<LV2_URID_Map*>(features[i]->data);
    const int frames_per_second = static_cast<int>(rate + 0.5);
    const Kind kind = kind_of(descriptor->URI);
    if (map == nullptr || kind == nullptr || frames_per_second <= 0) return nullptr;
    // Each instance plays at the rate it is given: instances at other rates may live beside it.
    return new Instance(kind, frames_per_second, map);
}

void connect_port(LV2_Handle handle, uint32_t port, void* data) {
    static_cast<Instance*>(handle)->connect(port, data);
}

void run(LV2_Handle handle, uint32_t frames) { static_cast<Instance*>(handle)->run(frames); }

void cleanup(LV2_Handle handle) { delete static_cast<Instance*>(handle); }

const void* extension_data(const char* uri) {
    return std::strcmp(uri, LV2_STATE__interface) == 0 ? state_interface() : nullptr;
}

const LV2_Descriptor kDescriptors[] = {
    {SYNTHRACK_LV2_URI "TB303", instantiate, connect_port, nullptr, run, nullptr, cleanup,
     extension_data},
    {SYNTHRACK_LV2_URI "TB808", instantiate, connect_port, nullptr, run, nullptr, cleanup,
     extension_data},
    {SYNTHRACK_LV2_URI "OSC", instantiate, connect_port, nullptr, run, nullptr, cleanup,
     extension_data},
};

}  // namespace

}  // namespace plugin

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
    return index < 3 ? &plugin::kDescriptors[index] : nullptr;
}
