#include "rack/midi/decoder.h"

namespace midi {

namespace {

// Data bytes that complete a message of this status; 0 for one that carries none.
int data_length(uint8_t status) {
    switch (status & 0xF0) {
        case 0xC0:
        case 0xD0:
            return 1;
        case 0xF0:
            break;
        default:
            return 2;
    }
    switch (status) {
        case 0xF1:  // MTC quarter frame
        case 0xF3:  // song select
            return 1;
        case 0xF2:
            return 2;  // song position pointer
        default:
            return 0;
    }
}

// Channel messages by the status's high nibble 8..E.
constexpr Kind kChannelKinds[7] = {Kind::NoteOff,       Kind::NoteOn,        Kind::PolyPressure,
                                   Kind::ControlChange, Kind::ProgramChange, Kind::ChannelPressure,
                                   Kind::PitchBend};

// F8..FF: clock, (undefined), start, continue, stop, (undefined), active sensing, reset.
bool real_time(uint8_t byte, Kind& kind) {
    switch (byte) {
        case 0xF8:
            kind = Kind::Clock;
            return true;
        case 0xFA:
            kind = Kind::Start;
            return true;
        case 0xFB:
            kind = Kind::Continue;
            return true;
        case 0xFC:
            kind = Kind::Stop;
            return true;
        default:
            return false;
    }
}

}  // namespace

bool Decoder::push(uint8_t byte, uint32_t frame, Message& out) {
    if (byte >= 0xF8) {  // real time: between any two bytes, leaves everything else as it was
        Kind kind;
        if (!real_time(byte, kind)) return false;
        out = Message{frame, kind, 0, 0, 0};
        return true;
    }
    if (byte >= 0x80) {  // any other status ends a SysEx and starts its own message
        sysex_ = byte == 0xF0;
        count_ = 0;
        status_ = data_length(byte) > 0 ? byte : 0;  // F0, F7, F6, F4, F5 keep no status
        return false;
    }
    if (sysex_ || status_ == 0) return false;  // SysEx body, or data with no status
    data_[count_++] = byte;
    if (count_ < data_length(status_)) return false;
    count_ = 0;
    const uint8_t status = status_;
    if (status >= 0xF0) {
        status_ = 0;  // system common messages have no running status
        if (status != 0xF2) return false;
        out = Message{frame, Kind::SongPosition, 0, data_[0], data_[1]};
        return true;
    }
    Kind kind = kChannelKinds[(status >> 4) - 8];
    const uint8_t data2 = data_length(status) == 2 ? data_[1] : 0;
    if (kind == Kind::NoteOn && data2 == 0) kind = Kind::NoteOff;
    out = Message{frame, kind, static_cast<uint8_t>(status & 0x0F), data_[0], data2};
    return true;
}

void Decoder::reset() {
    status_ = 0;
    count_ = 0;
    sysex_ = false;
}

}  // namespace midi
