// Recorded knob moves: for a section of the song, an instrument and a parameter (by its
// field name, as the parameter table and the rack file name it), the values the parameter
// takes at positions in the section. A value holds from its position to the next one; the
// section starts with the lane's first value.
//
// Positions count kTicksPerStep ticks per sixteenth from the section's first frame. The
// audio thread reads the settings once per block of 256 frames; at the slowest tempo the
// rack plays (20 BPM, a sixteenth of 33075 frames at 44.1 kHz) a tick lasts 129 frames, so
// a position is always finer than a block, at every tempo and rate up to 96 kHz
// (281 frames). Ticks rather than frames keep a lane on the music when the tempo changes.
//
// A value type with no threads of its own: the interface thread edits it (and keeps copies
// for undo), the audio thread plays a compiled copy (automation_player.h).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace synth {

constexpr int32_t kTicksPerStep = 256;
// Far past any section (999 bars of sixteen sixteenths): a larger tick is damage.
constexpr int32_t kMaxTick = 999 * 16 * kTicksPerStep;

struct AutoPoint {
    int32_t tick;
    float value;
    bool operator==(const AutoPoint& o) const { return tick == o.tick && value == o.value; }
};

using AutoLane = std::vector<AutoPoint>;  // ticks strictly ascending

struct LaneKey {
    int32_t section;
    int32_t instrument;  // the instrument's id
    std::string field;   // the parameter's field name
    bool operator<(const LaneKey& o) const {
        return std::tie(section, instrument, field) < std::tie(o.section, o.instrument, o.field);
    }
    bool operator==(const LaneKey& o) const {
        return section == o.section && instrument == o.instrument && field == o.field;
    }
};

// The value a lane gives at `tick`: the last point at or before it, or the first point
// before any. False for an empty lane.
bool lane_value(const AutoLane& lane, int32_t tick, float* value);

class Automation {
  public:
    using Lanes = std::map<LaneKey, AutoLane>;

    const Lanes& lanes() const { return lanes_; }
    bool empty() const { return lanes_.empty(); }
    const AutoLane* lane(const LaneKey& key) const;

    // A recorded change, latched: the parameter went from `before` to `value` at `tick`.
    // The first change of a pass (`first`) replaces what the lane held from `tick` to the
    // section's end, and a lane new to the section starts with `before`, so the section
    // begins as it did while it was recorded; later changes of the pass add their points.
    void latch(const LaneKey& key, int32_t tick, float value, float before, bool first);

    // Clearing; each returns how many lanes went.
    int clear_section(int32_t section);
    int clear_instrument(int32_t section, int32_t instrument);
    int clear_param(int32_t section, int32_t instrument, const std::string& field);

    // A lane as it is read from a rack file (points already ascending); an empty one
    // removes the lane.
    void set_lane(const LaneKey& key, AutoLane lane);

    bool operator==(const Automation& o) const { return lanes_ == o.lanes_; }
    bool operator!=(const Automation& o) const { return !(*this == o); }

  private:
    Lanes lanes_;
};

}  // namespace synth
