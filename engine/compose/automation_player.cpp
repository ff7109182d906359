#include "engine/compose/automation_player.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <tuple>

#include "engine/compose/automation_history.h"
#include "engine/transport/play_state.h"
#include "engine/transport/song_player.h"
#include "engine/transport/tempo.h"
#include "engine/voices/spsc_queue.h"

namespace SYNTH_NS {

AutoPlace song_place(const INSTRUMENT& instrument) {
    synth::SongBoard& board = song_player().board();
    const synth::Arrangement& song = board.take();
    const int32_t at = std::max(0, board.position());
    int bar = at / synth::kStepsPerBar;
    const int step = std::clamp(instrument.bar_step(), 0, synth::kStepsPerBar - 1);
    if (step < at % synth::kStepsPerBar) bar = song.next_bar(bar);  // a bar line since
    const int section = song.section_at_bar(bar);
    const int64_t sixteenth =
        static_cast<int64_t>(bar - song.first_bar(section)) * synth::kStepsPerBar + step;
    const int64_t step_frames = static_cast<int64_t>(std::max(0.0f, instrument.NoteDur.get())) + 1;
    const int64_t into = std::clamp<int64_t>(instrument.Step_Sample.get(), 0, step_frames - 1);
    const int64_t tick = std::max<int64_t>(0, sixteenth) * synth::kTicksPerStep +
                         into * synth::kTicksPerStep / step_frames;
    return {section, static_cast<int32_t>(std::min<int64_t>(tick, synth::kMaxTick))};
}

namespace automation {

namespace {

constexpr int kIds = 16;    // instrument ids a lane can name (the rack has five)
constexpr int kRows = 128;  // rows of one kind's parameter table, with room

// One lane as the audio thread plays it.
struct PlayLane {
    int32_t section;
    int32_t instrument;
    int32_t row;  // index in param_rows of the instrument's kind
    const ParamRow* param;
    synth::AutoLane points;
};

struct Compiled {
    uint32_t version = 0;
    std::vector<PlayLane> lanes;  // by instrument, then section
};

// A change from the keys or knobs, waiting for the audio thread's stamp.
struct Change {
    int32_t instrument;
    int32_t row;
    float before;
};

// A change stamped with its place, on its way to the lanes.
struct Take {
    AutoPlace place;
    int32_t instrument;
    int32_t row;
    float before;
    float value;
    uint32_t pass;
    bool first;  // the first of its lane in this pass
};

// The audio thread's own state: only it reads and writes these.
struct Live {
    bool touched[kIds][kRows] = {};
    AutoPlace last[kIds] = {};
    bool seen[kIds] = {};
    uint32_t pass = 0;
};

// Interface side: the main loop edits, the recorder's pump writes; one at a time.
struct Desk {
    std::mutex lock;
    std::vector<INSTRUMENT*> rack;
    synth::Automation lanes;
    synth::AutomationHistory history;
    bool group_open = false;
    uint32_t group_pass = 0;
    uint32_t next_version = 1;
    std::vector<std::unique_ptr<Compiled>> retired;
};

std::atomic<bool> g_recording{false};
std::atomic<Compiled*> g_compiled{nullptr};
std::atomic<uint32_t> g_in_use{0};  // the version the audio thread last took
std::atomic<INSTRUMENT*> g_by_id[kIds] = {};
std::atomic<int32_t> g_last_row[kIds];  // the row each instrument had moved last; -1 none
const bool kNoneMoved = [] {
    for (auto& r : g_last_row) r.store(-1);
    return true;
}();
synth::SpscQueue<Change, 256> g_changes;  // interface -> audio
synth::SpscQueue<Take, 1024> g_takes;     // audio -> interface
Live g_live;

Desk& desk() {
    static Desk d;
    return d;
}

int row_index(const char* kind, const char* field) {
    const ParamRows& rows = param_rows(kind);
    for (size_t r = 0; r < rows.size() && r < kRows; ++r)
        if (std::strcmp(rows[r]->field, field) == 0) return static_cast<int>(r);
    return -1;
}

INSTRUMENT* by_id(int32_t id) {
    return id >= 0 && id < kIds ? g_by_id[id].load(std::memory_order_acquire) : nullptr;
}

// The lanes for the audio thread: those whose instrument is in the rack and whose field
// is a parameter of its kind that a block can set (a pattern's steps are not).
std::unique_ptr<Compiled> compile(const Desk& d) {
    auto c = std::make_unique<Compiled>();
    c->version = 0;
    for (const auto& [key, points] : d.lanes.lanes()) {
        const INSTRUMENT* instrument = by_id(key.instrument);
        if (instrument == nullptr) continue;
        const int row = row_index(instrument->kind_name, key.field.c_str());
        if (row < 0) continue;
        const ParamRow* param = param_rows(instrument->kind_name)[static_cast<size_t>(row)];
        if (param->is_step()) continue;
        c->lanes.push_back({key.section, key.instrument, row, param, points});
    }
    std::sort(c->lanes.begin(), c->lanes.end(), [](const PlayLane& a, const PlayLane& b) {
        return std::tie(a.instrument, a.section, a.row) < std::tie(b.instrument, b.section, b.row);
    });
    return c;
}

void free_retired(Desk& d) {
    const uint32_t in_use = g_in_use.load();
    d.retired.erase(std::remove_if(d.retired.begin(), d.retired.end(),
                                   [in_use](const std::unique_ptr<Compiled>& c) {
                                       return c->version < in_use;
                                   }),
                    d.retired.end());
}

void publish(Desk& d) {
    std::unique_ptr<Compiled> c = compile(d);
    c->version = d.next_version++;
    Compiled* old = g_compiled.exchange(c.release());
    if (old != nullptr) d.retired.emplace_back(old);
    free_retired(d);
}

// Audio thread: a new pass of the section begins for this instrument when its section
// changes or its position goes back (the section came round again, or a locate).
void follow_pass(int id, AutoPlace place) {
    const AutoPlace last = g_live.last[id];
    if (!g_live.seen[id] || place.section != last.section || place.tick < last.tick) {
        std::fill(std::begin(g_live.touched[id]), std::end(g_live.touched[id]), false);
        g_live.pass += 1;
    }
    g_live.seen[id] = true;
    g_live.last[id] = place;
}

// Audio thread: a change at its place, to the interface side.
void stamp(const INSTRUMENT& instrument, int row, float before) {
    const int id = instrument.id.get();
    if (id < 0 || id >= kIds || row < 0 || row >= kRows) return;
    const AutoPlace place = song_place(instrument);
    follow_pass(id, place);
    const ParamRow* param = param_rows(instrument.kind_name)[static_cast<size_t>(row)];
    const float value = param->get(const_cast<INSTRUMENT&>(instrument), 0);
    const bool first = !g_live.touched[id][row];
    g_live.touched[id][row] = true;
    // A full queue loses the change, never the block: the interface drains it often.
    g_takes.push(Take{place, id, row, before, value, g_live.pass, first});
}

void stamp_waiting() {
    Change c{};
    while (g_changes.pop(c)) {
        const INSTRUMENT* instrument = by_id(c.instrument);
        if (instrument != nullptr) stamp(*instrument, c.row, c.before);
    }
}

void play(INSTRUMENT& instrument, const Compiled& c, AutoPlace place) {
    const int id = instrument.id.get();
    for (const PlayLane& lane : c.lanes) {
        if (lane.instrument != id || lane.section != place.section) continue;
        if (g_live.touched[id][lane.row]) continue;
        float value = 0;
        if (!synth::lane_value(lane.points, place.tick, &value)) continue;
        if (lane.param->get(instrument, 0) != value) lane.param->set(instrument, 0, value);
    }
}

}  // namespace

void set_rack(const std::vector<INSTRUMENT*>& rack) {
    // Built here, never first on the audio thread (they allocate): the song player, and
    // the parameter rows a block and a controller's move look up.
    (void)song_player();
    for (const char* kind : kParamKinds) (void)param_rows(kind);
    Desk& d = desk();
    const std::lock_guard<std::mutex> hold(d.lock);
    d.rack = rack;
    for (auto& slot : g_by_id) slot.store(nullptr);
    for (INSTRUMENT* i : rack) {
        const int id = i->id.get();
        if (id >= 0 && id < kIds) g_by_id[id].store(i, std::memory_order_release);
    }
    publish(d);
}

void set_recording(bool on) { g_recording.store(on); }
bool recording() { return g_recording.load(std::memory_order_relaxed); }

namespace {

void moved(const INSTRUMENT& instrument, int row) {
    const int id = instrument.id.get();
    if (id >= 0 && id < kIds) g_last_row[id].store(row, std::memory_order_relaxed);
}

}  // namespace

void param_changed(const INSTRUMENT& instrument, const ParamRow& row, float before) {
    const int r = row_index(instrument.kind_name, row.field);
    if (r < 0 || row.is_step()) return;
    moved(instrument, r);
    if (recording() && playing()) g_changes.push(Change{instrument.id.get(), r, before});
}

void param_changed_live(const INSTRUMENT& instrument, const char* field, float before) {
    const int r = row_index(instrument.kind_name, field);
    if (r < 0 || param_rows(instrument.kind_name)[static_cast<size_t>(r)]->is_step()) return;
    moved(instrument, r);
    if (recording() && playing()) stamp(instrument, r, before);
}

const char* last_moved(const INSTRUMENT& instrument) {
    (void)kNoneMoved;
    const int id = instrument.id.get();
    if (id < 0 || id >= kIds) return nullptr;
    const int r = g_last_row[id].load(std::memory_order_relaxed);
    const ParamRows& rows = param_rows(instrument.kind_name);
    return r >= 0 && static_cast<size_t>(r) < rows.size() ? rows[static_cast<size_t>(r)]->field
                                                          : nullptr;
}

void block_begins(INSTRUMENT& instrument) {
    // Nothing to play or stamp before a rack is set (a plug-in, a lone voice): no cost.
    const Compiled* c = g_compiled.load(std::memory_order_acquire);
    if (c == nullptr) return;
    g_in_use.store(c->version);
    const int id = instrument.id.get();
    if (id < 0 || id >= kIds) return;
    const AutoPlace place = song_place(instrument);
    follow_pass(id, place);
    if (g_changes.waiting()) stamp_waiting();
    if (!c->lanes.empty()) play(instrument, *c, place);
}

bool pump() {
    Desk& d = desk();
    const std::lock_guard<std::mutex> hold(d.lock);
    bool changed = false;
    Take t{};
    while (g_takes.pop(t)) {
        INSTRUMENT* instrument = by_id(t.instrument);
        if (instrument == nullptr) continue;
        if (!d.group_open || t.pass != d.group_pass) {
            d.history.record(d.lanes);
            d.group_open = true;
            d.group_pass = t.pass;
        }
        const ParamRow* param = param_rows(instrument->kind_name)[static_cast<size_t>(t.row)];
        d.lanes.latch({t.place.section, t.instrument, param->field}, t.place.tick, t.value,
                      t.before, t.first);
        changed = true;
    }
    if (changed) publish(d);
    free_retired(d);
    return changed;
}

int32_t playing_section() {
    const int32_t at = std::max(0, song_player().board().position());
    return song_edits().song().section_at_bar(at / synth::kStepsPerBar);
}

synth::Automation lanes() {
    Desk& d = desk();
    const std::lock_guard<std::mutex> hold(d.lock);
    return d.lanes;
}

namespace {

template <typename Edit>
int edit(Edit e) {
    Desk& d = desk();
    const std::lock_guard<std::mutex> hold(d.lock);
    synth::Automation before = d.lanes;
    const int gone = e(d.lanes);
    if (gone > 0) {
        d.history.record(before);
        d.group_open = false;
        publish(d);
    }
    return gone;
}

}  // namespace

int clear_section(int32_t section) {
    return edit([&](synth::Automation& a) { return a.clear_section(section); });
}

int clear_instrument(int32_t section, int32_t instrument) {
    return edit([&](synth::Automation& a) { return a.clear_instrument(section, instrument); });
}

int clear_param(int32_t section, int32_t instrument, const std::string& field) {
    return edit([&](synth::Automation& a) { return a.clear_param(section, instrument, field); });
}

bool undo() {
    Desk& d = desk();
    const std::lock_guard<std::mutex> hold(d.lock);
    if (!d.history.undo(d.lanes)) return false;
    d.group_open = false;
    publish(d);
    return true;
}

void replace(const synth::Automation& loaded) {
    Desk& d = desk();
    const std::lock_guard<std::mutex> hold(d.lock);
    d.lanes = loaded;
    d.history.forget();
    d.group_open = false;
    publish(d);
}

}  // namespace automation

}  // namespace SYNTH_NS
