// The bundle's factory presets: a handful of beats, basses and sounds per plugin, each a
// set of port values by symbol (the .ttl generator writes them as LV2 presets, which hosts
// list and load). Ports a preset does not name keep their values.
#pragma once

#include "plugins/lv2/ports.h"

namespace plugin {

struct PresetValue {
    const char* symbol;
    float value;
};

struct Preset {
    const char* kind;   // the plugin's kind, by the name of its kind descriptor
    const char* id;     // the last part of the preset's URI
    const char* label;  // what the host shows
    PresetValue values[24];
    int size;
};

// Every preset of the bundle, in the order the hosts list them.
const Preset* presets_begin();
const Preset* presets_end();

}  // namespace plugin
