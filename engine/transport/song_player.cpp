#include "engine/transport/song_player.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/transport/external_control.h"
#include "engine/transport/tempo.h"
#include "engine/transport/tempo_owner.h"

namespace SYNTH_NS {

namespace {

// The instrument's pattern in a section (its id's column); kSilent for an id the
// arrangement has no column for.
int pattern_in(const synth::Section& s, const INSTRUMENT& i) {
    const int id = i.id.get();
    return id >= 0 && id < synth::kRackSize ? s.patterns[static_cast<size_t>(id)] : synth::kSilent;
}

int64_t in_song(const synth::Arrangement& song, int64_t position) {
    return ((position % song.length()) + song.length()) % song.length();
}

}  // namespace

synth::Arrangement song_of_rack(const std::vector<INSTRUMENT*>& rack) {
    synth::Arrangement song;
    synth::Section one;
    int64_t steps = synth::kStepsPerBar;
    constexpr int64_t kLongest = int64_t{synth::kMaxSectionBars} * synth::kStepsPerBar;
    for (const INSTRUMENT* i : rack) {
        const int64_t size = std::clamp(i->Pattern_Size.get(), 1, synth::kPatternSteps);
        steps = std::min(std::lcm(steps, size), kLongest);
        const int id = i->id.get();
        if (id >= 0 && id < synth::kRackSize)
            one.patterns[static_cast<size_t>(id)] =
                i->Power == 1 ? i->playing_pattern() : synth::kSilent;
    }
    one.bars = static_cast<int>((steps + synth::kStepsPerBar - 1) / synth::kStepsPerBar);
    song.insert(0, one);
    song.remove(1);
    return song;
}

SongPlayer& song_player() {
    static SongPlayer player;
    return player;
}

synth::SongEdits& song_edits() {
    static synth::SongEdits edits(song_player().board());
    return edits;
}

void SongPlayer::pass(const std::vector<INSTRUMENT*>& rack) {
    const synth::Arrangement& song = board_.take();
    if (rack.empty()) return;
    const bool song_mode = song.mode == synth::SongMode::Song;
    const int32_t to = locate_to_.exchange(kNoLocate, std::memory_order_relaxed);
    if (to != kNoLocate) {
        song_mode_ = song_mode;
        locate_in(song, to, rack);
    } else if (song_mode != song_mode_) {
        // Into song mode the next bar line takes the section of the bar it begins, as a
        // pattern key would; out of it the rack's own tempo plays again.
        song_mode_ = song_mode;
        queued_for_ = -1;
        entering_ = song_mode;
        if (!song_mode) play_tempo(0, rack);
    }
    if (bar_ >= song.total_bars()) bar_ = song.next_bar(song.total_bars() - 1);
    const int b = rack.front()->bar_step();
    if (b < last_bar_step_) {
        const int from = bar_;
        if (!hold_bar_) bar_ = song.next_bar(bar_);
        const bool jumped = hold_bar_ || entering_ || bar_ != from + 1;
        hold_bar_ = false;
        entering_ = false;
        queued_for_ = -1;
        const int section = song.section_at_bar(bar_);
        if (song_mode && (jumped || section != song.section_at_bar(from)))
            play_tempo(song.section(section).tempo, rack);
    }
    last_bar_step_ = b;
    board_.set_position(bar_ * synth::kStepsPerBar + b);
    tempo_at_next_bar_ = false;
    if (!song_mode) return;
    enter_next(song, rack);
    const int next = song.next_bar(bar_);
    const int next_in = song.section_at_bar(next);
    const bool enters = entering_ || next != bar_ + 1 || next_in != song.section_at_bar(bar_);
    tempo_at_next_bar_ = enters && song.section(next_in).tempo != section_tempo_;
}

void SongPlayer::play_tempo(int bpm, const std::vector<INSTRUMENT*>& rack) {
    section_tempo_ = bpm;
    play_section_tempo(bpm, rack);
}

// The next bar begins a section (or the song goes back to one): its patterns and powers
// wait for that bar line.
void SongPlayer::enter_next(const synth::Arrangement& song, const std::vector<INSTRUMENT*>& rack) {
    const int next = song.next_bar(bar_);
    const int now_in = song.section_at_bar(bar_);
    const int next_in = song.section_at_bar(next);
    if (queued_for_ == next || (!entering_ && next == bar_ + 1 && next_in == now_in)) return;
    queued_for_ = next;
    for (INSTRUMENT* i : rack) {
        const int p = pattern_in(song.section(next_in), *i);
        if (p == synth::kSilent) {
            i->queue_power_to_bar(false);
            continue;
        }
        // From its first step, also where song mode begins in the middle of a section.
        i->queue_pattern_to_bar(p);
        if (entering_ || pattern_in(song.section(now_in), *i) == synth::kSilent)
            i->queue_power_to_bar(true);
    }
}

// Every instrument plays its pattern of the section the song position falls in, at the
// step the section has reached, powered as the section says, at the section's tempo.
void SongPlayer::take_now(const synth::Arrangement& song, const std::vector<INSTRUMENT*>& rack) {
    const int64_t at = static_cast<int64_t>(bar_) * synth::kStepsPerBar + last_bar_step_;
    const synth::SongPlace place = song.place(at);
    const synth::Section& section = song.section(place.section);
    const int into = place.bar * synth::kStepsPerBar + place.step;
    for (INSTRUMENT* i : rack) {
        const int p = pattern_in(section, *i);
        i->Power = p == synth::kSilent ? 0 : 1;
        if (p == synth::kSilent) continue;
        i->take_pattern_now(p, into % std::max(1, i->Pattern_Size.get()));
    }
    queued_for_ = -1;
    play_tempo(section.tempo, rack);
}

void SongPlayer::locate(int64_t position, const std::vector<INSTRUMENT*>& rack) {
    locate_in(board_.take(), position, rack);
}

void SongPlayer::locate_in(const synth::Arrangement& song, int64_t position,
                           const std::vector<INSTRUMENT*>& rack) {
    const int64_t at = in_song(song, position);
    bar_ = static_cast<int>(at / synth::kStepsPerBar);
    last_bar_step_ = static_cast<int>(at % synth::kStepsPerBar);
    for (INSTRUMENT* i : rack) locate_step(*i, static_cast<int>(at));
    if (song.mode == synth::SongMode::Song) take_now(song, rack);
    queued_for_ = -1;
    hold_bar_ = false;
    entering_ = false;
    board_.set_position(static_cast<int32_t>(at));
}

void SongPlayer::restart(const std::vector<INSTRUMENT*>& rack) {
    const synth::Arrangement& song = board_.take();
    if (song.mode == synth::SongMode::Song) {
        const int64_t from =
            static_cast<int64_t>(song.first_bar(song.play_from)) * synth::kStepsPerBar;
        return locate_in(song, from, rack);
    }
    begin_in(song, 0, rack);
}

void SongPlayer::begin(int64_t position, const std::vector<INSTRUMENT*>& rack) {
    begin_in(board_.take(), position, rack);
}

void SongPlayer::begin_in(const synth::Arrangement& song, int64_t position,
                          const std::vector<INSTRUMENT*>& rack) {
    if (song.mode == synth::SongMode::Song) return locate_in(song, position, rack);
    // The steps stand one step before `position` and go through its boundary next.
    const int64_t at = in_song(song, position);
    bar_ = static_cast<int>(at / synth::kStepsPerBar);
    last_bar_step_ = static_cast<int>((at + synth::kStepsPerBar - 1) % synth::kStepsPerBar);
    hold_bar_ = at % synth::kStepsPerBar == 0;
    queued_for_ = -1;
}

int64_t SongPlayer::frames_to_bar(const INSTRUMENT& reference) {
    const float dur = reference.NoteDur.get();
    const int64_t step = dur >= 0.0f && dur < 1e9f ? static_cast<int64_t>(std::floor(dur)) + 1 : 1;
    const int64_t left = std::max<int64_t>(1, step - reference.Step_Sample.get());
    return left + (synth::kStepsPerBar - 1 - reference.bar_step()) * step;
}

}  // namespace SYNTH_NS
