#include "rack/midi/transport.h"

#include <cmath>

#include "engine/transport/tempo.h"

namespace midi {

namespace {

// While rolling, a period moves the position forward by a step or two; going back, or
// forward by more than a beat, is a relocation.
constexpr int32_t kLargestRoll = 4;

ClockAction action(ClockAction::Type type, int32_t position) {
    ClockAction a;
    a.type = type;
    a.position = position;
    return a;
}

}  // namespace

int32_t sixteenth_of(const TransportState& s) {
    if (!s.has_bbt) return 0;
    const double per_bar = std::fmax(static_cast<double>(s.beats_per_bar), 0.0) * 4.0;
    const double ticks = s.ticks_per_beat > 0.0 ? s.tick * 4.0 / s.ticks_per_beat : 0.0;
    const double sixteenths = (s.bar - 1.0) * per_bar + (s.beat - 1.0) * 4.0 + std::trunc(ticks);
    // Bars and beats count from 1; anything before that (or beyond int range) is the start.
    if (!(sixteenths > 0.0)) return 0;
    return sixteenths < 2e9 ? static_cast<int32_t>(sixteenths) : 0;
}

double beat_of(const TransportState& s) {
    const double per_bar = std::fmax(static_cast<double>(s.beats_per_bar), 0.0);
    const double ticks = s.ticks_per_beat > 0.0 ? s.tick / s.ticks_per_beat : 0.0;
    return (s.bar - 1.0) * per_bar + (s.beat - 1.0) + ticks;
}

ClockAction TransportFollower::update(const TransportState& s) {
    bpm_ = s.has_bbt && s.bpm > 0.0 ? s.bpm : 0.0;
    const int32_t position = sixteenth_of(s);
    const int32_t moved = position - last_position_;
    const bool had_position = have_position_;
    have_position_ = s.has_bbt;
    last_position_ = position;

    ClockAction a;
    if (s.rolling && !rolling_)
        a = action(position == 0 ? ClockAction::Restart : ClockAction::Continue, position);
    else if (!s.rolling && rolling_)
        a = action(ClockAction::Stop, position);
    else if (s.has_bbt && had_position && moved != 0 &&
             (!s.rolling || moved < 0 || moved > kLargestRoll))
        a = action(ClockAction::Locate, position);
    rolling_ = s.rolling;
    return a;
}

double TransportFollower::frames_per_step(double frames_per_second) const {
    return bpm_ > 0.0 ? synth::step_frames(frames_per_second, bpm_) : 0.0;
}

}  // namespace midi
