#include "engine/compose/arrangement.h"

#include <algorithm>

#include "engine/transport/tempo.h"

namespace synth {

Arrangement::Arrangement() : sections_(1) {}

int Arrangement::clamped(int s) const { return std::clamp(s, 0, size() - 1); }

int Arrangement::total_bars() const {
    int bars = 0;
    for (const Section& s : sections_) bars += s.bars;
    return bars;
}

int Arrangement::first_bar(int section) const {
    int bar = 0;
    for (int s = 0; s < clamped(section); ++s) bar += sections_[static_cast<size_t>(s)].bars;
    return bar;
}

int64_t Arrangement::length() const { return static_cast<int64_t>(total_bars()) * kStepsPerBar; }

int Arrangement::section_at_bar(int bar) const {
    int first = 0;
    for (int s = 0; s < size(); ++s) {
        first += sections_[static_cast<size_t>(s)].bars;
        if (bar < first) return s;
    }
    return size() - 1;
}

SongPlace Arrangement::place(int64_t sixteenth) const {
    const int64_t in_song = ((sixteenth % length()) + length()) % length();
    const int bar = static_cast<int>(in_song / kStepsPerBar);
    SongPlace p;
    p.section = section_at_bar(bar);
    p.bar = bar - first_bar(p.section);
    p.step = static_cast<int>(in_song % kStepsPerBar);
    return p;
}

int64_t Arrangement::sixteenth(const SongPlace& p) const {
    const Section& s = section(p.section);
    const int bar = first_bar(p.section) + std::clamp(p.bar, 0, s.bars - 1);
    return static_cast<int64_t>(bar) * kStepsPerBar + std::clamp(p.step, 0, kStepsPerBar - 1);
}

int Arrangement::next_bar(int bar) const {
    if (looping) {
        const int first = first_bar(loop_first);
        const int end = first_bar(loop_last) + section(loop_last).bars;
        if (bar + 1 >= end || bar + 1 < first) return first;
        return bar + 1;
    }
    return bar + 1 >= total_bars() ? 0 : bar + 1;
}

bool Arrangement::insert(int at, const Section& s) {
    if (size() >= kMaxSections || at < 0 || at > size()) return false;
    Section kept = s;
    kept.bars = std::clamp(kept.bars, 1, kMaxSectionBars);
    for (int& p : kept.patterns) p = std::max(p, kSilent);
    if (kept.tempo != kNoTempo) kept.tempo = bounded_tempo(kept.tempo);
    sections_.insert(sections_.begin() + at, kept);
    keep_marks();
    return true;
}

bool Arrangement::remove(int at) {
    if (size() <= 1 || at < 0 || at >= size()) return false;
    sections_.erase(sections_.begin() + at);
    keep_marks();
    return true;
}

bool Arrangement::duplicate(int at) {
    if (at < 0 || at >= size()) return false;
    return insert(at + 1, sections_[static_cast<size_t>(at)]);
}

bool Arrangement::move(int from, int to) {
    if (from < 0 || from >= size() || to < 0 || to >= size() || from == to) return false;
    const Section s = sections_[static_cast<size_t>(from)];
    sections_.erase(sections_.begin() + from);
    sections_.insert(sections_.begin() + to, s);
    return true;
}

bool Arrangement::set_bars(int at, int bars) {
    if (at < 0 || at >= size() || bars < 1 || bars > kMaxSectionBars) return false;
    sections_[static_cast<size_t>(at)].bars = bars;
    return true;
}

bool Arrangement::set_pattern(int at, int instrument_id, int pattern) {
    if (at < 0 || at >= size() || instrument_id < 0 || instrument_id >= kRackSize) return false;
    if (pattern < kSilent) return false;
    sections_[static_cast<size_t>(at)].patterns[static_cast<size_t>(instrument_id)] = pattern;
    return true;
}

bool Arrangement::set_tempo(int at, int bpm) {
    if (at < 0 || at >= size()) return false;
    if (bpm != kNoTempo && (bpm < kTempoLow || bpm > kTempoHigh)) return false;
    sections_[static_cast<size_t>(at)].tempo = bpm;
    return true;
}

bool Arrangement::set_loop(bool on, int first, int last) {
    if (first < 0 || last < first || last >= size()) return false;
    looping = on;
    loop_first = first;
    loop_last = last;
    return true;
}

bool Arrangement::set_play_from(int at) {
    if (at < 0 || at >= size()) return false;
    play_from = at;
    return true;
}

void Arrangement::keep_marks() {
    loop_first = clamped(loop_first);
    loop_last = std::max(loop_first, clamped(loop_last));
    play_from = clamped(play_from);
}

bool Arrangement::operator==(const Arrangement& o) const {
    return sections_ == o.sections_ && mode == o.mode && looping == o.looping &&
           loop_first == o.loop_first && loop_last == o.loop_last && play_from == o.play_from;
}

void ArrangementHistory::record(const Arrangement& before) {
    undo_.push_back(before);
    if (static_cast<int>(undo_.size()) > kDepth) undo_.pop_front();
    redo_.clear();
}

bool ArrangementHistory::undo(Arrangement& now) {
    if (undo_.empty()) return false;
    redo_.push_back(now);
    now = undo_.back();
    undo_.pop_back();
    return true;
}

bool ArrangementHistory::redo(Arrangement& now) {
    if (redo_.empty()) return false;
    undo_.push_back(now);
    now = redo_.back();
    redo_.pop_back();
    return true;
}

void ArrangementHistory::clear() {
    undo_.clear();
    redo_.clear();
}

}  // namespace synth
