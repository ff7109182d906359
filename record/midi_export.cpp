#include "record/midi_export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/compose/step_attrs.h"
#include "engine/tables/kinds.h"
#include "engine/transport/song_player.h"
#include "engine/transport/tempo.h"
#include "engine/voices/drum_velocity.h"
#include "engine/voices/swing.h"
#include "record/automation_cc.h"
#include "record/new_name.h"
#include "record/smf.h"
#include "storage/safe_save.h"

namespace SYNTH_NS {

namespace {

constexpr uint32_t kStepTicks = smf::kTicksPerQuarter / 4;
constexpr uint8_t kVelocity = 100;
constexpr uint8_t kAccentVelocity = 127;  // recording takes above kAccentFrom as an accent
// A slide's note overlaps the next one by half a step: legato, as a keyboard player slides.
constexpr uint32_t kSlideTicks = kStepTicks / 2;

std::string label(const INSTRUMENT& i) {
    return std::string(i.kind_name) + "-" + std::to_string(i.id);
}

// The pattern row each round plays; the console generation has one pattern.
int round_row([[maybe_unused]] const INSTRUMENT& i, [[maybe_unused]] int round) {
#if SYNTH_DESK
    // Counts forward from the current Pattern: with Pattern 2, Pattern_Count 3 and the chain on,
    // rounds 0, 1 and 2 give rows 2, 0 and 1. With the chain off the row stays the same.
    int row = i.Pattern;
    for (int r = 0; r < round && i.Pattern_Chain != 0; ++r) {
        row += 1;
        if (row == i.Pattern_Count) row = 0;
    }
    return (row >= 0 && row <= 254) ? row : 0;
#else
    return 0;
#endif
}

// The kind's row of its bank that `row` names (a single pattern is row 0).
int bank_row(const KindDescriptor& kind, int row) { return kind.patterns > 1 ? row : 0; }

// Hz of step `step` of row `row`, or a negative value for a kind without pitches.
float pitch_of(INSTRUMENT& i, int row, int step) {
    const KindDescriptor* kind = kind_of(i);
    if (kind == nullptr || kind->pitches == nullptr) return -1.0f;
    return kind->pitches(i, bank_row(*kind, row))[step];
}

bool has_hits(const INSTRUMENT& i) {
    const KindDescriptor* kind = kind_of(i);
    return kind != nullptr && kind->hits != nullptr;
}

// Only for a kind with hits (has_hits).
bool hit_at(INSTRUMENT& i, int row, int step) {
    const KindDescriptor& kind = *kind_of(i);
    return kind.hits(i, bank_row(kind, row))[step] == 1;
}

// A drum hit's MIDI velocity from its step's level (drum_velocity.h); 0: a silent hit,
// left out. Other kinds play at one velocity.
uint8_t velocity_at(INSTRUMENT& i, int row, int step) {
    auto* drum = dynamic_cast<TB808*>(&i);
    if (drum == nullptr) return kVelocity;
#if SYNTH_DESK
    const int32_t level = drum->Velocities[synth::pattern_index(row)][step];
#else
    (void)row;
    const int32_t level = drum->Velocities[0][step];
#endif
    return static_cast<uint8_t>(synth::velocity_midi(level, kVelocity));
}

// The accent, slide and tie bits of a step; 0 for a kind without them.
int32_t attrs_at(INSTRUMENT& i, int row, int step) {
    const KindDescriptor* kind = kind_of(i);
    if (kind == nullptr || kind->attrs == nullptr) return 0;
    return kind->attrs(i, bank_row(*kind, row))[step] & synth::kStepAttrsAll;
}

std::string where(const INSTRUMENT& i, int round, int step) {
    return label(i) + " round " + std::to_string(round + 1) + " step " + std::to_string(step);
}

// The nearest semitone of `hz`; false (with a line for the user) when it has none in 0..127.
bool key_of(float hz, const std::string& at, uint8_t* key, std::vector<std::string>* off) {
    char text[160];
    const double exact = 69.0 + 12.0 * std::log2(static_cast<double>(hz) / 440.0);
    if (!(hz > 0.0f) || !(exact > -0.5 && exact < 127.5)) {
        std::snprintf(text, sizeof text, "%s: %.2f Hz has no MIDI note; left out", at.c_str(),
                      static_cast<double>(hz));
        off->push_back(text);
        return false;
    }
    const double nearest = std::round(exact);
    const double cents = (exact - nearest) * 100.0;
    *key = static_cast<uint8_t>(nearest);
    if (std::fabs(cents) > kMaxCentsOff) {
        std::snprintf(text, sizeof text, "%s: %.2f Hz is note %d %+.0f cents", at.c_str(),
                      static_cast<double>(hz), static_cast<int>(nearest), cents);
        off->push_back(text);
    }
    return true;
}

// The note a bass line's step attributes keep going: a tied step makes the note before it
// a step longer instead of playing its own, a slide makes it overlap the next note (the
// same key again is held on, as a tie). An accent is the note's velocity.
struct Held {
    int note = -1;       // index in the track of the note still held, -1 none
    bool slide = false;  // it slides into the next step's note
    bool rest = false;   // a rest is held: a tie holds the silence, as the voice does

    // True if the step with these attributes is the held note (or rest) going on.
    bool holds(smf::Track& track, int32_t attrs) {
        if ((attrs & synth::kTie) == 0) return false;
        if (rest) return true;
        if (note < 0) return false;
        smf::Note& n = track.notes[static_cast<size_t>(note)];
        n.length += kStepTicks;
        slide = (attrs & synth::kSlide) != 0;
        return true;
    }

    // `plain`: the note's velocity without an accent (a drum's step velocity).
    void play(smf::Track& track, uint32_t tick, uint8_t key, int32_t attrs, uint8_t plain) {
        if (note >= 0 && slide) {
            smf::Note& before = track.notes[static_cast<size_t>(note)];
            if (before.key == key) {  // a slide to the same key: the note goes on
                before.length += kStepTicks;
                slide = (attrs & synth::kSlide) != 0;
                return;
            }
            before.length += kSlideTicks;
        }
        const uint8_t velocity = (attrs & synth::kAccent) != 0 ? kAccentVelocity : plain;
        track.notes.push_back({tick, kStepTicks, key, velocity});
        note = static_cast<int>(track.notes.size()) - 1;
        slide = (attrs & synth::kSlide) != 0;
    }
};

int pattern_size(const INSTRUMENT& i) { return i.pattern_length(); }

// A straight time in ticks (from the line's start, on a bar line) where the swing the
// instrument plays puts it: each pair of sixteenths keeps its 48 ticks, the first taking
// round(2 x 24 x s / 100) of them and the second the rest (engine/voices/swing.h), so a
// note that begins or ends on a step boundary begins or ends where the instrument plays it.
uint32_t swung_tick(const INSTRUMENT& i, uint32_t tick) {
    const int32_t swing = synth::played_swing(i.Swing, Rack_Swing);
    const auto first = static_cast<uint32_t>(synth::swung_first_frames(kStepTicks, swing));
    const uint32_t pair = tick / (2 * kStepTicks) * (2 * kStepTicks), in = tick - pair;
    if (in <= kStepTicks) return pair + in * first / kStepTicks;
    return pair + first + (in - kStepTicks) * (2 * kStepTicks - first) / kStepTicks;
}

// The line of one instrument over `steps` steps: its pattern round after round, the last
// round cut where the rack's line ends, so that every track runs over the same bars.
smf::Track track_of(INSTRUMENT& i, int steps, std::vector<std::string>* off) {
    const auto end = static_cast<uint32_t>(steps) * kStepTicks;
    smf::Track track{label(i), static_cast<uint8_t>(i.id & 0x0f), {}, end, {}};
    const bool drums = has_hits(i);
    uint32_t tick = 0;
    Held held;
    for (int round = 0, done = 0; done < steps; ++round) {
        const int row = round_row(i, round);
        const int size = i.length_of(row);  // a bank row's own length
        for (int step = 0; step < size && done < steps; ++step, ++done, tick += kStepTicks) {
            const int32_t attrs = attrs_at(i, row, step);
            if (held.holds(track, attrs)) continue;
            uint8_t key = kDrumKey;
            const float hz = drums ? 0.0f : pitch_of(i, row, step);
            const bool rest = !drums && hz == 0.0f;  // a rest, written as one: no note
            if (rest ||
                (drums ? !hit_at(i, row, step) : !key_of(hz, where(i, round, step), &key, off))) {
                held = Held{};
                held.rest = rest;
                continue;
            }
            const uint8_t velocity = velocity_at(i, row, step);
            if (velocity == 0) continue;  // a silent drum hit: left out
            held.play(track, tick, key, attrs, velocity);
        }
    }
    // The line ends where the rack's does, a held note with it; then the swing.
    for (smf::Note& n : track.notes) {
        n.length = std::min(n.length, end - n.start);
        const uint32_t start = swung_tick(i, n.start);
        n.length = swung_tick(i, n.start + n.length) - start;
        n.start = start;
    }
    return track;
}

// The cells of bank pattern `p`: in the window a row; in synthterm the slot playing is the
// instrument's own cells and the others are kept as raw cells.
float pitch_in(INSTRUMENT& i, int p, int step) {
#if SYNTH_DESK
    return pitch_of(i, synth::pattern_index(p), step);
#else
    if (p == i.playing_pattern() || pitch_of(i, 0, step) < 0.0f) return pitch_of(i, 0, step);
    const uint32_t bits = i.slot_cell(p, step);
    float hz;
    std::memcpy(&hz, &bits, sizeof hz);
    return hz;
#endif
}

bool hit_in(INSTRUMENT& i, int p, int step) {
#if SYNTH_DESK
    return hit_at(i, synth::pattern_index(p), step);
#else
    if (p == i.playing_pattern()) return hit_at(i, 0, step);
    return static_cast<int32_t>(i.slot_cell(p, step)) == 1;
#endif
}

// The accent, slide and tie bits and the velocity of step `step` of bank pattern `p`:
// in the window its row's; in synthterm the slot playing's own cells, or those its slot
// keeps beside its cells (a drum's velocities, a bass's or OSC's attributes).
int32_t attrs_in(INSTRUMENT& i, int p, int step) {
#if SYNTH_DESK
    return attrs_at(i, synth::pattern_index(p), step);
#else
    const KindDescriptor* kind = kind_of(i);
    if (p == i.playing_pattern() || kind == nullptr || kind->attrs == nullptr)
        return attrs_at(i, 0, step);
    return i.slot_step_data(p, step) & synth::kStepAttrsAll;
#endif
}

uint8_t velocity_in(INSTRUMENT& i, int p, int step) {
#if SYNTH_DESK
    return velocity_at(i, synth::pattern_index(p), step);
#else
    if (p == i.playing_pattern() || dynamic_cast<TB808*>(&i) == nullptr)
        return velocity_at(i, 0, step);
    return static_cast<uint8_t>(synth::velocity_midi(i.slot_step_data(p, step), kVelocity));
#endif
}

// The steps of bank pattern `p`: its own length.
int length_in(const INSTRUMENT& i, int p) {
#if SYNTH_DESK
    return i.length_of(p);
#else
    return i.slot_length(p);
#endif
}

// One step of pattern `p` at `tick`, as the loop's export writes a step (track_of): a
// note at its velocity (127 accented), a tie lengthening the note held, a slide
// overlapping the next; nothing for a rest or a silent hit.
void song_step(INSTRUMENT& i, int p, int step, uint32_t tick, const std::string& at, Held& held,
               smf::Track& track, std::vector<std::string>* off) {
    const int32_t attrs = attrs_in(i, p, step);
    if (held.holds(track, attrs)) return;
    uint8_t key = kDrumKey;
    const bool drums = has_hits(i);
    const float hz = drums ? 0.0f : pitch_in(i, p, step);
    const bool rest = !drums && hz == 0.0f;  // a rest stays a rest
    if (rest || (drums ? !hit_in(i, p, step) : !key_of(hz, at, &key, off))) {
        held = Held{};
        held.rest = rest;
        return;
    }
    const uint8_t velocity = velocity_in(i, p, step);
    if (velocity == 0) return;  // a silent drum hit: left out
    held.play(track, tick, key, attrs, velocity);
}

// The song's bars in order: f(bar of the song, section, bar in the section).
template <typename F>
void each_bar(const synth::Arrangement& song, int bars, F f) {
    const int count = bars > 0 ? bars : song.total_bars();
    for (int n = 0; n < count; ++n) {
        const int bar = n % song.total_bars();
        const int section = song.section_at_bar(bar);
        f(n, section, bar - song.first_bar(section));
    }
}

SongMidiHook g_song_hook = automation_song_cc;  // the recorded knob moves as CC

}  // namespace

void set_song_midi_hook(SongMidiHook hook) { g_song_hook = hook; }

MidiLines midi_song(const std::vector<INSTRUMENT*>& rack, const synth::Arrangement& song, int bpm,
                    int bars) {
    std::vector<INSTRUMENT*> by_id = rack;
    std::sort(by_id.begin(), by_id.end(),
              [](const INSTRUMENT* a, const INSTRUMENT* b) { return a->id < b->id; });
    constexpr uint32_t kBarTicks = synth::kStepsPerBar * kStepTicks;
    const int count = bars > 0 ? bars : song.total_bars();
    MidiLines lines;
    std::vector<smf::Track> tracks;
    for (INSTRUMENT* i : by_id) {
        smf::Track track{label(*i), static_cast<uint8_t>(i->id & 0x0f), {}, count * kBarTicks, {}};
        const int id = i->id.get();
        Held held;
        each_bar(song, bars, [&](int n, int section, int in_section) {
            const int p = id >= 0 && id < synth::kRackSize
                              ? song.section(section).patterns[static_cast<size_t>(id)]
                              : synth::kSilent;
            if (p == synth::kSilent) {
                held = Held{};  // a silent bar ends what was held
                return;
            }
            const int size = length_in(*i, p);
            for (int k = 0; k < synth::kStepsPerBar; ++k) {
                const int step = (in_section * synth::kStepsPerBar + k) % size;
                const auto tick = static_cast<uint32_t>(n) * kBarTicks + k * kStepTicks;
                const std::string at =
                    label(*i) + " bar " + std::to_string(n + 1) + " step " + std::to_string(step);
                song_step(*i, p, step, tick, at, held, track, &lines.off_pitch);
            }
        });
        for (smf::Note& note : track.notes)  // the song ends a held note with it
            note.length = std::min(note.length, track.end - note.start);
        tracks.push_back(std::move(track));
    }
    std::vector<smf::Tempo> tempos{{0, bpm}};
    each_bar(song, bars, [&](int n, int section, int) {
        const int own = song.section(section).tempo;
        const int tempo = own != synth::kNoTempo ? own : bpm;
        if (tempo == tempos.back().bpm) return;
        const auto tick = static_cast<uint32_t>(n) * kBarTicks;
        if (tempos.back().tick == tick)
            tempos.back().bpm = tempo;
        else
            tempos.push_back({tick, tempo});
    });
    if (g_song_hook != nullptr) g_song_hook(song, by_id, count, tracks);
    lines.bytes = smf::file_bytes(tempos, tracks);
    return lines;
}

MidiLines midi_lines(const std::vector<INSTRUMENT*>& rack, int bpm, int rounds) {
    std::vector<INSTRUMENT*> by_id = rack;
    std::sort(by_id.begin(), by_id.end(),
              [](const INSTRUMENT* a, const INSTRUMENT* b) { return a->id < b->id; });
    MidiLines lines;
    std::vector<smf::Track> tracks;
    // `rounds` rounds of the rack's longest pattern; a shorter one repeats over them.
    int longest = 1;
    for (const INSTRUMENT* i : by_id) longest = std::max(longest, pattern_size(*i));
    for (INSTRUMENT* i : by_id) tracks.push_back(track_of(*i, rounds * longest, &lines.off_pitch));
    lines.bytes = smf::file_bytes(bpm, tracks);
    return lines;
}

namespace {

std::string write_lines(const MidiLines& lines, const std::string& path,
                        std::vector<std::string>* off_pitch) {
    off_pitch->insert(off_pitch->end(), lines.off_pitch.begin(), lines.off_pitch.end());
    std::string why;
    const auto write = [&lines](FILE* f) {
        std::fwrite(lines.bytes.data(), 1, lines.bytes.size(), f);
    };
    return safe_save::save(path, write, &why) ? "" : "Cannot write " + path + ": " + why;
}

}  // namespace

std::string export_midi(const std::vector<INSTRUMENT*>& rack, int bpm, int rounds,
                        const std::string& path, std::vector<std::string>* off_pitch) {
    return write_lines(midi_lines(rack, bpm, rounds), path, off_pitch);
}

std::string export_song_midi(const std::vector<INSTRUMENT*>& rack, const synth::Arrangement& song,
                             int bpm, int bars, const std::string& path,
                             std::vector<std::string>* off_pitch) {
    return write_lines(midi_song(rack, song, bpm, bars), path, off_pitch);
}

std::string export_midi_now(const std::vector<INSTRUMENT*>& rack, int bpm) {
    const std::string path = new_file_name("rack", "mid");
    std::vector<std::string> off;
    const synth::Arrangement& song = song_edits().song();
    const bool whole_song = song.mode == synth::SongMode::Song;
    const std::string error = whole_song ? export_song_midi(rack, song, bpm, 0, path, &off)
                                         : export_midi(rack, bpm, kKeyRounds, path, &off);
    if (!error.empty()) return error;
    for (const std::string& line : off) std::fprintf(stderr, "%s\n", line.c_str());
    std::string done = "MIDI file " + path + " written (" +
                       (whole_song ? std::to_string(song.total_bars()) + " bars of the song"
                                   : std::to_string(kKeyRounds) + " rounds") +
                       ")";
    if (!off.empty())
        done += ", " + std::to_string(off.size()) +
                " notes off their semitone listed on standard error";
    return done;
}

}  // namespace SYNTH_NS
