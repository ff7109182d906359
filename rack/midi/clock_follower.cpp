#include "rack/midi/clock_follower.h"

namespace midi {

namespace {

ClockAction action(ClockAction::Type type, uint32_t frame, int32_t position) {
    ClockAction a;
    a.type = type;
    a.frame = frame;
    a.position = position;
    return a;
}

}  // namespace

ClockAction ClockFollower::on_message(const Message& m, uint32_t now) {
    constexpr int kSixteenth = TempoTracker::kPulsesPerStep;
    switch (m.kind) {
        case Kind::Clock:
            return on_pulse(m.frame, now);
        case Kind::Start:
            pending_ = Pending::Start;
            return {};
        case Kind::Continue:
            pending_ = Pending::Continue;
            return {};
        case Kind::Stop:
            pending_ = Pending::None;
            playing_ = false;
            return action(ClockAction::Stop, m.frame, pulses_ / kSixteenth);
        case Kind::SongPosition:
            pulses_ = value14(m) * kSixteenth;
            return action(ClockAction::Locate, m.frame, value14(m));
        default:
            return {};
    }
}

// The pulse that follows Start or Continue is the first one played; while playing, every
// 6th pulse from the song's start begins a sixteenth.
ClockAction ClockFollower::on_pulse(uint32_t frame, uint32_t now) {
    constexpr int kSixteenth = TempoTracker::kPulsesPerStep;
    tempo_.pulse(now + frame);
    ClockAction a;
    if (pending_ == Pending::Start) {
        pulses_ = 0;
        a = action(ClockAction::Restart, frame, 0);
    } else if (pending_ == Pending::Continue) {
        a = action(ClockAction::Continue, frame, pulses_ / kSixteenth);
    } else if (!playing_) {
        return a;
    } else if (pulses_ % kSixteenth == 0) {
        a = action(ClockAction::Step, frame, pulses_ / kSixteenth);
    }
    pending_ = Pending::None;
    playing_ = true;
    // A song of 2^31 pulses would take weeks; wrap at a whole sixteenth all the same.
    constexpr int32_t kWrap = INT32_MAX / kSixteenth * kSixteenth;
    pulses_ = (pulses_ + 1) % kWrap;
    return a;
}

}  // namespace midi
