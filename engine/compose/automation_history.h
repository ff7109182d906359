// The undo of automation: each recorded pass and each clear keeps the lanes as they were
// before it, and undo puts them back. The oldest fall out past kDepth.
//
// Thread: the interface thread (it allocates).
#pragma once

#include <deque>

#include "engine/compose/automation.h"

namespace synth {

class AutomationHistory {
  public:
    static constexpr int kDepth = 32;

    void record(const Automation& before) {
        undo_.push_back(before);
        if (undo_.size() > kDepth) undo_.pop_front();
    }
    // Puts the lanes as they were before the last recorded pass or clear into `now`;
    // false, `now` untouched, when there is nothing to undo.
    bool undo(Automation& now) {
        if (undo_.empty()) return false;
        now = std::move(undo_.back());
        undo_.pop_back();
        return true;
    }
    bool can_undo() const { return !undo_.empty(); }
    void forget() { undo_.clear(); }  // a rack loaded: its lanes have no past here

  private:
    std::deque<Automation> undo_;
};

}  // namespace synth
