// What drives the rack's steps and at which tempo, for the screens (their texts are
// rack/sync_texts.h): written by the
// thread that renders the instruments (or a session's own thread for a network peer
// count), read by any thread. Each value is one 32-bit atomic, read and written whole.
#pragma once

#include <cstdint>

#include "engine/voices/generation.h"

namespace SYNTH_NS {

enum class SyncSource : int32_t {
    Own = 0,            // the rack's own tempo
    MidiClock = 1,      // pulses on midi_in
    JackTransport = 2,  // the server's transport
    Link = 3,           // a network session, with its peer count
};

SyncSource sync_source();
void set_sync_source(SyncSource source);
// The tempo the steps really play, in beats per minute, for the tempo line.
void set_played_tempo(double bpm);
int played_centi_bpm();  // the same in hundredths, whole
int link_peers();
void set_link_peers(int peers);

}  // namespace SYNTH_NS
