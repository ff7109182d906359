#include "record/automation_cc.h"

#include <algorithm>
#include <cmath>

#include "engine/compose/automation_player.h"
#include "engine/transport/tempo.h"

namespace SYNTH_NS {

namespace {

constexpr int32_t kStepTicks = smf::kTicksPerQuarter / 4;
constexpr int32_t kBarLaneTicks = synth::kStepsPerBar * synth::kTicksPerStep;
constexpr uint32_t kBarTicks = synth::kStepsPerBar * kStepTicks;

int clamp_cc(long v) { return static_cast<int>(std::clamp(v, 0L, 127L)); }

// The controls of one lane in bar `in_section` of its section, exported as bar `n`.
void lane_bar(const synth::AutoLane& lane, int cc, const ParamRow& row, int n, int in_section,
              smf::Track& track) {
    const int32_t from = in_section * kBarLaneTicks, to = from + kBarLaneTicks;
    const auto at = [n](int32_t lane_tick) {
        return static_cast<uint32_t>(n) * kBarTicks +
               static_cast<uint32_t>(lane_tick % kBarLaneTicks * kStepTicks / synth::kTicksPerStep);
    };
    const auto add = [&](uint32_t tick, float v) {
        track.controls.push_back(
            {tick, static_cast<uint8_t>(cc), static_cast<uint8_t>(cc_of_value(row, v))});
    };
    if (in_section == 0) {
        float first = 0;
        synth::lane_value(lane, 0, &first);
        add(at(0), first);
    }
    for (const synth::AutoPoint& p : lane)
        if (p.tick >= from && p.tick < to && p.tick > 0) add(at(p.tick), p.value);
}

}  // namespace

int cc_of_value(const ParamRow& row, float value) {
    switch (row.type) {
        case ParamType::Toggle:
        case ParamType::StepHit:
            return value >= 0.5f ? 127 : 0;
        case ParamType::Enumeration: {
            const long choices = std::lround(row.max - row.min) + 1;
            const long choice = std::clamp(std::lround(value - row.min), 0L, choices - 1);
            return clamp_cc((2 * choice + 1) * 64 / choices);
        }
        default:
            break;
    }
    if (!(row.max > row.min)) return 0;
    return clamp_cc(std::lround((value - row.min) / (row.max - row.min) * 127.0f));
}

void automation_song_cc(const synth::Arrangement& song, const std::vector<INSTRUMENT*>& by_id,
                        int bars, std::vector<smf::Track>& tracks) {
    const synth::Automation all = automation::lanes();
    if (all.empty() || song.total_bars() <= 0) return;
    for (size_t t = 0; t < by_id.size() && t < tracks.size(); ++t) {
        const INSTRUMENT& instrument = *by_id[t];
        for (const auto& [key, lane] : all.lanes()) {
            if (key.instrument != instrument.id.get()) continue;
            const ParamRow* row = find_param(instrument.kind_name, key.field.c_str());
            if (row == nullptr || row->cc == 0 || row->is_step()) continue;
            for (int n = 0; n < bars; ++n) {
                const int bar = n % song.total_bars();
                const int section = song.section_at_bar(bar);
                if (section != key.section) continue;
                lane_bar(lane, row->cc, *row, n, bar - song.first_bar(section), tracks[t]);
            }
        }
        std::stable_sort(
            tracks[t].controls.begin(), tracks[t].controls.end(),
            [](const smf::Control& a, const smf::Control& b) { return a.tick < b.tick; });
    }
}

}  // namespace SYNTH_NS
