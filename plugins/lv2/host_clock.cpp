#include "plugins/lv2/host_clock.h"

#include <algorithm>
#include <cmath>

namespace plugin {

namespace {

// Positions and step starts closer than this to a frame count as on it: hosts round their
// bar and beat values, and a float barBeat carries about seven digits.
constexpr double kFrameTolerance = 0.5;
// A step start worked out as 5513.0000001 frames away is 5513: the rest is rounding.
constexpr double kRounding = 1e-6;

}  // namespace

double HostClock::frames_per_sixteenth() const {
    return quarter_bpm_ > 0.0 ? static_cast<double>(rate_) * 15.0 / quarter_bpm_ : 0.0;
}

double HostClock::position_at(int64_t frame) const {
    return anchor_pos_ + static_cast<double>(frame - anchor_frame_) * per_frame_;
}

void HostClock::update(int64_t frame, const HostPosition& p, double own_bpm, int rate) {
    const double predicted = following_ ? position_at(frame) : 0.0;
    rate_ = rate;
    if (p.has_speed) speed_ = p.speed;
    if (p.has_bpm && p.bpm > 0.0) bpm_ = p.bpm;
    if (bpm_ <= 0.0) bpm_ = own_bpm;
    if (p.has_beats_per_bar && p.beats_per_bar > 0.0) beats_per_bar_ = p.beats_per_bar;
    if (p.has_beat_unit && p.beat_unit > 0) beat_unit_ = p.beat_unit;
    const double sixteenths_per_beat = 16.0 / beat_unit_;

    double pos = predicted;
    if (p.has_bar && p.has_bar_beat) {
        pos = (static_cast<double>(p.bar) * beats_per_bar_ + p.bar_beat) * sixteenths_per_beat;
    } else if (p.has_beat) {
        pos = p.beat * sixteenths_per_beat;
    } else if (p.has_frame && bpm_ > 0.0) {
        // A transport that counts frames only (JACK without a tempo master): its frames
        // at the tempo there is, from frame 0 on a bar line.
        pos = static_cast<double>(p.frame) / rate_ * bpm_ / 60.0 * sixteenths_per_beat;
    }

    rolling_ = speed_ > 0.0 && bpm_ > 0.0;
    quarter_bpm_ = rolling_ ? bpm_ * speed_ * 4.0 / beat_unit_ : 0.0;
    const double frames = frames_per_sixteenth();
    const bool jumped =
        !following_ || std::fabs(pos - predicted) * std::max(frames, 1.0) > kFrameTolerance;
    following_ = true;
    relocated_ = relocated_ || jumped;
    anchor_frame_ = frame;
    anchor_pos_ = pos;
    per_frame_ = rolling_ ? 1.0 / frames : 0.0;
    if (!rolling_) return;

    const double nearest = std::round(pos);
    const bool on_sixteenth = std::fabs(pos - nearest) * frames < kFrameTolerance;
    if (relocated_) {
        // Played from here: the sixteenth under the position begins now.
        next_ = static_cast<int64_t>(on_sixteenth ? nearest : std::floor(pos));
        due_now_ = true;
        due_frame_ = frame;
        relocated_ = false;
    } else if (!due_now_) {
        // The song goes on: the next sixteenth is the one after the position, unless the
        // position is its very start (then it begins here).
        const auto after = static_cast<int64_t>(on_sixteenth ? nearest : std::floor(pos) + 1.0);
        next_ = std::max(next_, after);
    }
}

int64_t HostClock::next_step_frame() const {
    if (due_now_) return due_frame_;
    const double frames = (static_cast<double>(next_) - anchor_pos_) / per_frame_;
    const auto at = anchor_frame_ + static_cast<int64_t>(std::ceil(frames - kRounding));
    return std::max(at, anchor_frame_);
}

void HostClock::step_begun() {
    next_ += 1;
    due_now_ = false;
}

}  // namespace plugin
