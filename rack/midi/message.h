// A decoded MIDI message at the frame, inside the period, of the event that completed it.
#pragma once

#include <cstdint>

namespace midi {

enum class Kind : uint8_t {
    NoteOff,          // data1 note, data2 velocity; a Note On of velocity 0 arrives as this
    NoteOn,           // data1 note, data2 velocity 1..127
    PolyPressure,     // data1 note, data2 pressure
    ControlChange,    // data1 controller, data2 value
    ProgramChange,    // data1 program
    ChannelPressure,  // data1 pressure
    PitchBend,        // data1 LSB, data2 MSB
    SongPosition,     // data1 LSB, data2 MSB: sixteenths since the song's start
    Clock,            // 24 per quarter note
    Start,
    Continue,
    Stop,
};

struct Message {
    uint32_t frame;  // frame offset of the event inside the period
    Kind kind;
    uint8_t channel;  // 0..15 for channel messages (MIDI channel 1 is 0); 0 for system ones
    uint8_t data1;
    uint8_t data2;
};

// The 14-bit value of a Song Position Pointer or Pitch Bend: LSB + 128 * MSB.
inline int value14(const Message& m) { return m.data1 + 128 * m.data2; }

}  // namespace midi
