// What drives the rack's steps and at which tempo, for the screens: written by the
// thread that renders the instruments (or a session's own thread for a network peer
// count), read by any thread. Each value is one 32-bit atomic, read and written whole.
#pragma once

#include <cstddef>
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
int link_peers();
void set_link_peers(int peers);

// The line the screens show: tempo to two decimals, source, play state, e.g.
// "Tempo 132.99 BPM   own clock   playing". Cut to `size` - 1 characters.
void sync_line(char* out, size_t size);
// Its parts, for a screen that shows them apart: "Tempo 132.99 BPM", "own clock" and
// "playing".
void tempo_text(char* out, size_t size);
void source_text(char* out, size_t size);
const char* play_state_text();

}  // namespace SYNTH_NS
