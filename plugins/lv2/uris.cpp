/*
 * Asks the host for the integer ids of the URIs the plugin deals in, so that atoms can be told
 * apart by comparing numbers instead of strings.
 */
#include "plugins/lv2/uris.h"

#include <lv2/midi/midi.h>
#include <lv2/time/time.h>

namespace plugin {

void Urids::map(LV2_URID_Map* m) {
    auto id = [m](const char* uri) { return m->map(m->handle, uri); };
    atom_blank = id(LV2_ATOM__Blank);
    atom_object = id(LV2_ATOM__Object);
    atom_float = id(LV2_ATOM__Float);
    atom_double = id(LV2_ATOM__Double);
    atom_int = id(LV2_ATOM__Int);
    atom_long = id(LV2_ATOM__Long);
    atom_chunk = id(LV2_ATOM__Chunk);
    midi_event = id(LV2_MIDI__MidiEvent);
    time_position = id(LV2_TIME__Position);
    time_bar = id(LV2_TIME__bar);
    time_bar_beat = id(LV2_TIME__barBeat);
    time_beat = id(LV2_TIME__beat);
    time_beats_per_bar = id(LV2_TIME__beatsPerBar);
    time_beat_unit = id(LV2_TIME__beatUnit);
    time_bpm = id(LV2_TIME__beatsPerMinute);
    time_speed = id(LV2_TIME__speed);
    time_frame = id(LV2_TIME__frame);
    // save() stores under this key and restore() looks it up, so changing the URI would leave
    // states saved earlier unfound.
    record = id(SYNTHRACK_LV2_RECORD);
}

}  // namespace plugin
