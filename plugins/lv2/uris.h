// The plugins' URIs and the URIDs run() compares atoms with, mapped once at instantiation.
#pragma once

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

namespace plugin {

#define SYNTHRACK_LV2_URI "urn:synthrack:lv2:"
// The state key under which the instrument's whole state is stored.
#define SYNTHRACK_LV2_RECORD SYNTHRACK_LV2_URI "record"

struct Urids {
    LV2_URID atom_blank, atom_object, atom_float, atom_double, atom_int, atom_long, atom_chunk;
    LV2_URID midi_event;
    LV2_URID time_position, time_bar, time_bar_beat, time_beat, time_beats_per_bar, time_beat_unit,
        time_bpm, time_speed, time_frame;
    LV2_URID record;

    void map(LV2_URID_Map* m);
};

}  // namespace plugin
