#include "engine/compose/automation.h"

#include <algorithm>

namespace synth {

namespace {

bool before_tick(const AutoPoint& p, int32_t tick) { return p.tick < tick; }

// Removes the lanes `match` accepts; returns how many.
template <typename Match>
int erase_lanes(Automation::Lanes& lanes, Match match) {
    int gone = 0;
    for (auto it = lanes.begin(); it != lanes.end();) {
        if (match(it->first)) {
            it = lanes.erase(it);
            ++gone;
        } else {
            ++it;
        }
    }
    return gone;
}

}  // namespace

bool lane_value(const AutoLane& lane, int32_t tick, float* value) {
    if (lane.empty()) return false;
    const auto after = std::upper_bound(lane.begin(), lane.end(), tick,
                                        [](int32_t t, const AutoPoint& p) { return t < p.tick; });
    *value = after == lane.begin() ? lane.front().value : (after - 1)->value;
    return true;
}

const AutoLane* Automation::lane(const LaneKey& key) const {
    const auto it = lanes_.find(key);
    return it == lanes_.end() ? nullptr : &it->second;
}

void Automation::latch(const LaneKey& key, int32_t tick, float value, float before, bool first) {
    if (tick < 0) tick = 0;
    AutoLane& lane = lanes_[key];
    const auto at = std::lower_bound(lane.begin(), lane.end(), tick, before_tick);
    if (first) {
        const bool fresh = lane.empty();
        lane.erase(at, lane.end());
        if (fresh && tick > 0) lane.push_back({0, before});
        lane.push_back({tick, value});
        return;
    }
    if (at != lane.end() && at->tick == tick) {
        at->value = value;
        return;
    }
    lane.insert(at, {tick, value});
}

int Automation::clear_section(int32_t section) {
    return erase_lanes(lanes_, [&](const LaneKey& k) { return k.section == section; });
}

int Automation::clear_instrument(int32_t section, int32_t instrument) {
    return erase_lanes(lanes_, [&](const LaneKey& k) {
        return k.section == section && k.instrument == instrument;
    });
}

int Automation::clear_param(int32_t section, int32_t instrument, const std::string& field) {
    return static_cast<int>(lanes_.erase(LaneKey{section, instrument, field}));
}

void Automation::set_lane(const LaneKey& key, AutoLane lane) {
    if (lane.empty()) {
        lanes_.erase(key);
        return;
    }
    lanes_[key] = std::move(lane);
}

}  // namespace synth
