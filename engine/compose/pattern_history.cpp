#include "engine/compose/pattern_history.h"

namespace synth {

void PatternHistory::push(std::deque<Pattern>& stack, const Pattern& p) {
    stack.push_back(p);
    if (static_cast<int>(stack.size()) > kDepth) stack.pop_front();
}

void PatternHistory::record(const Pattern& before) {
    push(undo_, before);
    redo_.clear();
}

// The caller read `now` from the row on top of `from`; it goes onto `to`, the top comes back.
bool PatternHistory::swap_top(std::deque<Pattern>& from, std::deque<Pattern>& to, Pattern& now) {
    if (from.empty()) return false;
    Pattern restored = from.back();
    from.pop_back();
    push(to, now);
    restored.size = now.size;  // the length is the instrument's, not the edit's
    now = restored;
    return true;
}

bool PatternHistory::undo(Pattern& now) { return swap_top(undo_, redo_, now); }
bool PatternHistory::redo(Pattern& now) { return swap_top(redo_, undo_, now); }

}  // namespace synth
