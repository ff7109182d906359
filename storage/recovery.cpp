#include "storage/recovery.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "engine/compose/automation_codec.h"
#include "engine/compose/automation_player.h"
#include "engine/tables/field_payload.h"
#include "engine/tables/fields.h"
#include "engine/transport/song_player.h"
#include "engine/transport/tempo_owner.h"
#include "storage/rack_file.h"
#include "storage/state_dir.h"

namespace SYNTH_NS {

namespace {

// A field the song moves while it plays in song mode: the power (a section's silence)
// and, in synthterm, the cells playing (the bank slot's; song_state() compares the slots).
bool song_moves(const FieldDesc& field, bool song_mode) {
    if (song_mode && std::strcmp(field.name, "Power") == 0) return true;
    return !SYNTH_DESK &&
           (std::strcmp(field.name, "Notes") == 0 || std::strcmp(field.name, "Hits") == 0);
}

// Whether a lane of the instrument plays the field (in any section).
bool automated(const synth::Automation& lanes, int id, const char* field) {
    for (const auto& lane : lanes.lanes())
        if (lane.first.instrument == id && lane.first.field == field) return true;
    return false;
}

// The instrument's settings: every field but those the music moves by itself while it
// plays (the fields declared as running values, the envelope level under the LFO, what a
// song moves, and a parameter its recorded knob moves play: the lanes themselves are the
// change to keep).
std::vector<uint8_t> settings_of(INSTRUMENT& instrument, const synth::Automation& lanes) {
    const FieldTable& table = record_fields(instrument);
    const FieldDesc* lfo = table.find("LFO");
    const bool lfo_moves_envelope = lfo != nullptr && field_int(instrument, *lfo, 0) == 1;
    const bool song_mode = song_edits().song().mode == synth::SongMode::Song;
    std::vector<uint8_t> settings;
    for (const FieldDesc& field : table) {
        if (!field.restored || field.role == FieldRole::Running) continue;
        if (lfo_moves_envelope && std::strcmp(field.name, "Enveloppe_Level") == 0) continue;
        if (song_moves(field, song_mode)) continue;
        if (automated(lanes, instrument.id.get(), field.name)) continue;
        append_values(instrument, field, &settings);
    }
    return settings;
}

}  // namespace

std::string recovery_dir() {
    std::string why;
    return state_dir::locate(&why);
}

RackKeeper::RackKeeper(std::vector<INSTRUMENT*> rack, std::string dir)
    : rack_(std::move(rack)), dir_(std::move(dir)) {
    if (dir_.empty())
        state_dir::locate(&refused_);
    else
        dir_fd_ = state_dir::open_private(dir_, &refused_);
    if (dir_fd_ >= 0) {
        slots_ = std::make_unique<RackSlots>(dir_fd_, rack_program());
        if (slots_->own().empty())
            refused_ = "Unsaved changes are not kept: no name of its own in " + dir_;
    }
    const std::string own = slots_ != nullptr ? slots_->own() : "";
    path_ = own.empty() ? "" : dir_ + "/" + own;
    file_ = std::make_unique<BackgroundFile>(refused_.empty() ? dir_fd_ : -1, own, path_);
    saved_ = fingerprint();
}

RackKeeper::~RackKeeper() {
    file_.reset();   // its thread is done with the directory
    slots_.reset();  // this copy's lock goes
    if (dir_fd_ >= 0) close(dir_fd_);
}

bool RackKeeper::kept() const { return slots_ != nullptr && !slots_->left_behind().empty(); }

std::string RackKeeper::offered_path() const {
    return kept() ? dir_ + "/" + slots_->left_behind().front() : "";
}

std::vector<uint8_t> RackKeeper::fingerprint() const {
    std::vector<uint8_t> all(4);
    const auto bpm = static_cast<uint32_t>(tempo_to_save());
    for (int i = 0; i < 4; ++i) all[static_cast<size_t>(i)] = static_cast<uint8_t>(bpm >> (8 * i));
    all.push_back(static_cast<uint8_t>(Rack_Swing.get()));  // 50 .. 75
    const synth::Automation lanes = automation::lanes();
    for (INSTRUMENT* instrument : rack_) {
        const std::vector<uint8_t> record = settings_of(*instrument, lanes);
        all.insert(all.end(), record.begin(), record.end());
    }
    // The banks, the song and the knob moves (a recorded pass, a clear or an undo of
    // them is a change to keep too).
    const std::vector<uint8_t> song = song_state(rack_);
    all.insert(all.end(), song.begin(), song.end());
    return all;
}

// The rack offered becomes this copy's own recovery rack as it is loaded: renamed, so
// its changes are on disk all the time, not only after the next check.
std::string RackKeeper::restore() {
    if (!kept()) return "";
    const std::string why = load_rack(offered_path(), rack_);
    if (!why.empty()) return why;
    const std::string moved = slots_->adopt(slots_->left_behind().front());
    if (!moved.empty()) trouble_ = "Cannot take over " + offered_path() + ": " + moved;
    written_ = moved.empty() ? fingerprint() : std::vector<uint8_t>{};
    return "";
}

std::string RackKeeper::put_aside() {
    if (!kept()) return "";
    const std::string from = offered_path();
    std::string aside;
    const std::string why = slots_->put_aside(slots_->left_behind().front(), &aside);
    if (!why.empty()) {
        trouble_ = "Cannot move " + from + ": " + why;
        return "";
    }
    return dir_ + "/" + aside;
}

void RackKeeper::mark_saved() {
    saved_ = fingerprint();
    forget();
}

bool RackKeeper::unsaved() { return fingerprint() != saved_; }

// The bytes are made here, on the caller's thread, and written by the file's own thread.
void RackKeeper::keep(const std::vector<uint8_t>& now) {
    if (!refused_.empty()) return;
    if (now == written_ && file_->trouble().empty()) return;  // a failed write is tried again
    file_->write(encode_rack(rack_, tempo_to_save(), Rack_Swing));
    written_ = now;
}

void RackKeeper::forget() {
    if (!refused_.empty() || written_.empty()) return;
    file_->remove();
    written_.clear();
}

std::string RackKeeper::trouble() const {
    if (!refused_.empty()) return refused_;
    const std::string writing = file_->trouble();
    return writing.empty() ? trouble_ : writing;
}

// Memory for the fingerprint or the rack file may fail to come; the change stays in the
// rack and is looked at again at the next check.
void RackKeeper::check() {
    try {
        const std::vector<uint8_t> now = fingerprint();
        if (now == saved_)
            forget();
        else
            keep(now);
    } catch (const std::bad_alloc&) {
        trouble_ = "Out of memory to keep the unsaved changes: tried again in a second";
        written_.clear();
        return;
    }
    if (trouble_.rfind("Out of memory", 0) == 0) trouble_.clear();
}

void RackKeeper::tick(uint64_t now_ms) {
    if (checked_ && now_ms - last_check_ms_ < kCheckMs) return;
    checked_ = true;
    last_check_ms_ = now_ms;
    check();
}

bool RackKeeper::keep_now() {
    if (!unsaved()) return true;
    check();
    file_->wait();
    return refused_.empty() && file_->trouble().empty() && !written_.empty();
}

std::string RackKeeper::finish() {
    check();
    file_->finish_here();
    if (!unsaved()) return "";
    if (!trouble().empty()) return "Unsaved changes lost: " + trouble();
    return std::string("Unsaved changes are kept in ") + path_ + ": the next start of " +
           rack_program() + " offers to restore them (or start it with --restore).";
}

}  // namespace SYNTH_NS
