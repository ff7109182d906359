#include "plugins/lv2/host_clock.h"

#include <cmath>
#include <cstdint>

namespace plugin {

namespace {

// Hosts give their beat to a tick (Ardour rounds it to 1/1920 beat, a JACK transport
// master truncates it to its ticks) and a float barBeat carries about seven digits.
constexpr double kTick = 1.0 / 1920.0;

}  // namespace

void HostClock::update(int64_t frame, const HostPosition& p, double own_bpm, int rate) {
    take_position(frame, p, own_bpm, rate);
    next_frame_ = work_out_next_frame();
}

void HostClock::take_position(int64_t frame, const HostPosition& p, double own_bpm, int rate) {
    const bool was_rolling = rolling_;
    const double running_bpm = quarter_bpm_;
    rate_ = rate;
    if (p.has_speed) speed_ = p.speed;
    if (p.has_bpm && p.bpm > 0.0) bpm_ = p.bpm;
    grid_ = grid_ || (p.has_bpm && p.bpm > 0.0) || (p.has_bar && p.has_bar_beat) || p.has_beat;
    if (!grid_ || bpm_ <= 0.0) bpm_ = own_bpm;
    if (p.has_beats_per_bar && p.beats_per_bar > 0.0) beats_per_bar_ = p.beats_per_bar;
    if (p.has_beat_unit && p.beat_unit > 0) beat_unit_ = p.beat_unit;
    const double quarters_per_beat = 4.0 / beat_unit_;
    rolling_ = speed_ > 0.0 && bpm_ > 0.0;
    quarter_bpm_ = rolling_ ? bpm_ * speed_ * quarters_per_beat : 0.0;
    if (!rolling_) {
        anchor_.reset();  // the next start is played from where the host then is
        return;
    }

    // Where the host says the song is, in quarter notes; a position without one goes on.
    double reading = was_rolling ? anchor_beat_ + static_cast<double>(frame - anchor_frame_) *
                                                      running_bpm / (60.0 * rate_)
                                 : 0.0;
    if (p.has_bar && p.has_bar_beat) {
        reading = (static_cast<double>(p.bar) * beats_per_bar_ + p.bar_beat) * quarters_per_beat;
    } else if (p.has_beat) {
        reading = p.beat * quarters_per_beat;
    } else if (p.has_frame) {
        // A transport that counts frames only (JACK without a tempo master): its frames
        // at the tempo there is, from frame 0 on a bar line.
        reading = static_cast<double>(p.frame) / rate_ * bpm_ / 60.0 * quarters_per_beat;
    }
    const double coarseness =
        kTick * quarters_per_beat + quarter_bpm_ / (60.0 * rate_);  // + a frame
    const synth::Followed at =
        anchor_.follow(reading, static_cast<uint32_t>(frame), quarter_bpm_, rate_, coarseness);
    anchor_frame_ = frame;
    anchor_beat_ = at.beat;
    const synth::StepPlace place = synth::place_steps(at.beat, quarter_bpm_, rate_);
    if (at.beat < 0.0 && (at.jumped || !was_rolling || counting_in_)) {
        next_ = 0;
        into_step_ = 0;
        counting_in_ = true;
        relocated_ = true;
        due_now_ = false;
    } else if (at.jumped || !was_rolling) {
        // Played from here: the sixteenth under the position begins now.
        next_ = place.step;
        into_step_ = place.into_step;
        relocated_ = true;
        due_now_ = true;
        due_frame_ = frame;
    } else if (!due_now_ && next_ <= place.step) {
        // The host's rounding put the song a few frames past the start of the sixteenth
        // due next: it begins now, late by those frames rather than never.
        next_ = place.step;
        due_now_ = true;
        due_frame_ = frame;
    }
}

double HostClock::tolerance_frames() const {
    const double frames_per_quarter = quarter_bpm_ > 0.0 ? 60.0 * rate_ / quarter_bpm_ : 0.0;
    return 2.0 * (kTick * 4.0 / beat_unit_ * frames_per_quarter + 1.0);
}

int64_t HostClock::work_out_next_frame() const {
    if (due_now_) return due_frame_;
    // Asked for only while rolling; worked out ahead now, it must not count steps of a
    // standing transport (a tempo of 0 gives steps without end).
    if (!grid_ || !rolling_ || !(quarter_bpm_ > 0.0)) return INT64_MAX;
    return anchor_frame_ + synth::frames_to_step(anchor_beat_, next_, quarter_bpm_, rate_);
}

void HostClock::step_begun() {
    next_ += 1;
    counting_in_ = false;
    due_now_ = false;
    relocated_ = false;
    next_frame_ = work_out_next_frame();
}

}  // namespace plugin
