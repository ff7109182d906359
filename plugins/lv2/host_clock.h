// The host's transport as the plugin follows it: the time:Position objects a host sends
// (tempo, bar, beat, speed) at their frames, turned into the frames at which each
// sixteenth of the song begins. A sixteenth is one step of the instrument's pattern.
//
// Between two positions the song moves on at the last tempo and speed, so a host that
// sends a position only when something changes is followed as well as one that sends one
// every block. A position that agrees with the running song within the host's rounding
// (a tick, 1/1920 beat) is the same position, and a new tempo goes on from where the song
// is: only a locate or a start moves the steps (the placer the rack's transports use,
// engine/step_grid.h). Frames are counted from the plugin's first block (absolute frames).
// Plain arithmetic, no allocation: called from run().
#pragma once

#include <cstdint>

#include "engine/transport/step_grid.h"

namespace plugin {

// What one time:Position object says; a host may leave any of it out.
struct HostPosition {
    bool has_speed = false, has_bpm = false, has_bar = false, has_bar_beat = false;
    bool has_beat = false, has_beats_per_bar = false, has_beat_unit = false, has_frame = false;
    double speed = 0.0, bpm = 0.0, bar_beat = 0.0, beat = 0.0, beats_per_bar = 4.0;
    int64_t bar = 0;
    int64_t frame = 0;  // the transport's frame, for a host that gives no bar and beat
    int beat_unit = 4;
};

class HostClock {
  public:
    // A position from the host at absolute frame `frame`; `own_bpm` stands in for a tempo
    // the host never gave.
    void update(int64_t frame, const HostPosition& p, double own_bpm, int rate);

    bool rolling() const { return rolling_; }
    // The host has given a tempo or a beat: its sixteenths make the grid. A transport that
    // counts frames only starts the steps on the sixteenth its frame falls on, at the
    // plugin's own tempo, and the step clock runs on from there by itself.
    bool has_grid() const { return grid_; }
    // Quarter notes per minute the steps run at (tempo times speed, in quarters).
    double quarter_bpm() const { return quarter_bpm_; }

    // The sixteenth that begins next and the absolute frame it begins at (rolling only).
    int64_t next_step() const { return next_; }
    int64_t next_step_frame() const { return next_frame_; }
    // The next sixteenth begins because the host moved (a locate, or the transport
    // started): it starts again even if the voice is on that step already.
    bool relocated() const { return relocated_; }
    // The song has not reached its start yet (a host's count-in gives beats below 0): the
    // first sixteenth begins where the beat reaches 0, and nothing plays before it.
    bool counting_in() const { return counting_in_; }
    // After a relocation: the whole frames of the sixteenth that lie before the position,
    // and how far a voice's own count may be from them and still be in the same place
    // (the host's rounding).
    int into_step() const { return into_step_; }
    double tolerance_frames() const;
    // Called once the next sixteenth has begun.
    void step_begun();

  private:
    void take_position(int64_t frame, const HostPosition& p, double own_bpm, int rate);
    int64_t work_out_next_frame() const;

    bool rolling_ = false;
    bool relocated_ = false;
    bool grid_ = false;
    bool counting_in_ = false;
    int into_step_ = 0;
    double bpm_ = 0.0;  // host beats per minute, in its beat unit
    double speed_ = 0.0;
    double beats_per_bar_ = 4.0;
    int beat_unit_ = 4;
    double quarter_bpm_ = 0.0;
    int rate_ = 44100;
    synth::BeatAnchor anchor_;  // the host's readings made one running position
    int64_t anchor_frame_ = 0;  // the last position's frame ...
    double anchor_beat_ = 0.0;  // ... and quarter note there
    int64_t next_ = 0;
    bool due_now_ = false;  // next_ begins at due_frame_, not where the tempo puts it
    int64_t due_frame_ = 0;
    // next_step_frame(), worked out whenever what it depends on changes: a run asks for it
    // several times, and the division and rounding behind it were a good part of a short
    // block's cost.
    int64_t next_frame_ = INT64_MAX;
};

}  // namespace plugin
