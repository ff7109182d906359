// A whole rack for the rack-file and recovery tests (compiled once per generation).
#pragma once

#include "state_helpers.h"

namespace SYNTH_NS {

// A rack of this generation's program, ids 0 to 4 in its creation order.
struct TestRack {
    std::vector<std::unique_ptr<INSTRUMENT>> owned;
    std::vector<INSTRUMENT*> list;

    TestRack() {
        INSTRUMENT::num = 0;
#if SYNTH_DESK
        const Kind order[] = {Kind::Tb808, Kind::Tb303, Kind::Osc, Kind::Tb303, Kind::Tb808};
#else
        const Kind order[] = {Kind::Tb303, Kind::Tb303, Kind::Tb808, Kind::Tb808, Kind::Osc};
#endif
        for (Kind k : order) owned.push_back(make(k));
        // Display order differs from id order in both programs; the file must not care.
        for (auto& i : owned) list.insert(list.begin(), i.get());
    }
    // Every field of every instrument a value a load keeps (fill_valid's seeds 1 and 2),
    // and no two instruments alike.
    void fill() {
        int n = 0;
        for (INSTRUMENT* i : list) {
            fill_valid(*i, 1 + n % 2);
            i->Volume = 0.125f * static_cast<float>(++n);
        }
    }
    std::vector<std::vector<uint32_t>> words() {
        std::vector<std::vector<uint32_t>> all;
        for (INSTRUMENT* i : list) all.push_back(restored_words(*i, true));
        return all;
    }
};

}  // namespace SYNTH_NS
