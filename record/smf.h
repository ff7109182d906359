// Standard MIDI Files, type 1: a tempo track, then one track per instrument, each a list
// of timed note events. Generation-free; the rack's lines are turned into tracks by
// midi_export.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace smf {

constexpr int kTicksPerQuarter = 96;  // a step, a sixteenth note, is 24 ticks

struct Note {
    uint32_t start;    // ticks from the start of the song
    uint32_t length;   // ticks
    uint8_t key;       // 0..127
    uint8_t velocity;  // 1..127
};

// A Control Change on the track's channel (recorded knob moves, for example).
struct Control {
    uint32_t tick;
    uint8_t controller;  // 0..119
    uint8_t value;       // 0..127
};

struct Track {
    std::string name;  // the track name event, e.g. "TB303-1"
    uint8_t channel;   // 0..15 (shown to people as 1..16)
    std::vector<Note> notes;
    uint32_t end = 0;  // End of Track no earlier than this tick (a line ending in rests)
    std::vector<Control> controls;
};

// A tempo from `tick` on.
struct Tempo {
    uint32_t tick;
    int bpm;
};

// The whole file: header, a tempo track (name, tempo in beats per minute, 4/4), then the
// tracks in the order given, each ending with End of Track.
std::vector<uint8_t> file_bytes(int bpm, const std::vector<Track>& tracks);
// The same with a tempo map: the tempos in tick order, the first at tick 0.
std::vector<uint8_t> file_bytes(const std::vector<Tempo>& tempos, const std::vector<Track>& tracks);

}  // namespace smf
