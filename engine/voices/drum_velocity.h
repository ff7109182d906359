// A drum step's velocity: how hard its hit strikes. A step's velocity cell holds one of
// the levels below; 0 is a plain hit, so a pattern written before drums had velocities
// (every cell 0) plays exactly as it always did. Generation-free.
#pragma once

#include <cstdint>

namespace synth {

enum DrumVelocity : int32_t {
    kVelocityNormal = 0,  // the hit as it has always sounded
    kVelocityAccent = 1,  // louder
    kVelocitySoft = 2,    // a ghost note
    kVelocityOff = 3,     // the hit kept in the pattern but silent
};
constexpr int kVelocityLevels = 4;

// The gain of a level, on the drum's sample before distortion, filter and clipping. The
// accent stays below the clip at the default amplitude (24008 x 1.3 < 32000). A cell
// holding anything else plays as a plain hit.
inline float velocity_gain(int32_t level) {
    switch (level) {
        case kVelocityAccent:
            return 1.3f;
        case kVelocitySoft:
            return 0.5f;
        case kVelocityOff:
            return 0.0f;
        default:
            return 1.0f;
    }
}

// The level a MIDI note's velocity (1..127) records: soft below 48, accent from 100.
inline int32_t velocity_level(int midi_velocity) {
    if (midi_velocity >= 100) return kVelocityAccent;
    if (midi_velocity < 48) return kVelocitySoft;
    return kVelocityNormal;
}

// The MIDI velocity a level exports as; 0 for a silent hit (no note at all).
inline int velocity_midi(int32_t level, int normal) {
    switch (level) {
        case kVelocityAccent:
            return 127;
        case kVelocitySoft:
            return 48;
        case kVelocityOff:
            return 0;
        default:
            return normal;
    }
}

// The next level, as a key or a click cycles them: normal, accent, soft, off, normal.
inline int32_t next_velocity(int32_t level) {
    return level >= 0 && level < kVelocityLevels - 1 ? level + 1 : kVelocityNormal;
}

// One character per level for the screens: '.' plain, 'A' accent, 's' soft, '-' off.
inline char velocity_char(int32_t level) {
    switch (level) {
        case kVelocityAccent:
            return 'A';
        case kVelocitySoft:
            return 's';
        case kVelocityOff:
            return '-';
        default:
            return '.';
    }
}

}  // namespace synth
