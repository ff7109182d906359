#include "engine/recovery.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/field_payload.h"
#include "engine/fields.h"
#include "engine/rack_file.h"
#include "engine/tempo_owner.h"

namespace SYNTH_NS {

namespace {

// The instrument's settings: every field but those the music moves by itself while it
// plays (the fields declared as running values, and the envelope level under the LFO).
std::vector<uint8_t> settings_of(INSTRUMENT& instrument) {
    const FieldTable& table = record_fields(instrument);
    const FieldDesc* lfo = table.find("LFO");
    const bool lfo_moves_envelope = lfo != nullptr && field_int(instrument, *lfo, 0) == 1;
    std::vector<uint8_t> settings;
    for (const FieldDesc& field : table) {
        if (!field.restored || field.role == FieldRole::Running) continue;
        if (lfo_moves_envelope && std::strcmp(field.name, "Enveloppe_Level") == 0) continue;
        append_values(instrument, field, &settings);
    }
    return settings;
}

std::string home() {
    const char* h = std::getenv("HOME");
    if (h != nullptr && h[0] == '/') return h;
    const passwd* pw = getpwuid(getuid());
    return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "/tmp";
}

}  // namespace

std::string recovery_dir() {
    // A relative XDG_STATE_HOME is invalid by the base-directory rules and is ignored.
    const char* state = std::getenv("XDG_STATE_HOME");
    const std::string base = state != nullptr && state[0] == '/' ? state : home() + "/.local/state";
    return base + "/synthrack";
}

RackKeeper::RackKeeper(std::vector<INSTRUMENT*> rack, std::string dir)
    : rack_(std::move(rack)),
      dir_(std::move(dir)),
      path_(dir_ + "/" + rack_program() + ".rack"),
      file_(dir_, path_) {
    saved_ = fingerprint();
    pending_ = access(path_.c_str(), F_OK) == 0;
}

std::vector<uint8_t> RackKeeper::fingerprint() const {
    std::vector<uint8_t> all(4);
    const auto bpm = static_cast<uint32_t>(tempo_to_save());
    for (int i = 0; i < 4; ++i) all[static_cast<size_t>(i)] = static_cast<uint8_t>(bpm >> (8 * i));
    for (INSTRUMENT* instrument : rack_) {
        const std::vector<uint8_t> record = settings_of(*instrument);
        all.insert(all.end(), record.begin(), record.end());
    }
    return all;
}

std::string RackKeeper::restore() {
    const std::string why = load_rack(path_, rack_);
    if (!why.empty()) return why;
    pending_ = false;
    // saved_ is left as it was, so restored changes still count as unsaved, and the next tick()
    // doesn't rewrite the same content.
    written_ = fingerprint();
    return "";
}

std::string RackKeeper::put_aside() {
    const std::string aside = dir_ + "/" + rack_program() + "-declined.rack";
    // rename() replaces a rack declined earlier. On failure pending_ stays set, which finish()
    // tests.
    if (std::rename(path_.c_str(), aside.c_str()) != 0) {
        trouble_ = "Cannot move " + path_ + ": " + std::strerror(errno);
        return "";
    }
    pending_ = false;
    return aside;
}

void RackKeeper::mark_saved() {
    saved_ = fingerprint();
    if (!pending_) forget();
}

bool RackKeeper::unsaved() { return fingerprint() != saved_; }

// The bytes are made here, on the caller's thread, and written by the file's own thread.
void RackKeeper::keep(const std::vector<uint8_t>& now) {
    if (now == written_ && file_.trouble().empty()) return;  // a failed write is tried again
    file_.write(encode_rack(rack_, tempo_to_save()));
    written_ = now;
}

void RackKeeper::forget() {
    // A non-empty written_ is enough to go on: the write may still be queued, with no file on disk
    // yet.
    if (written_.empty() && access(path_.c_str(), F_OK) != 0) return;
    file_.remove();
    written_.clear();
}

std::string RackKeeper::trouble() const {
    const std::string writing = file_.trouble();
    return writing.empty() ? trouble_ : writing;
}

void RackKeeper::tick(uint64_t now_ms) {
    // The first call checks at once. After a check at 5000, a call at 5999 returns and one at 6000
    // checks.
    if (pending_ || (checked_ && now_ms - last_check_ms_ < kCheckMs)) return;
    checked_ = true;
    last_check_ms_ = now_ms;
    const std::vector<uint8_t> now = fingerprint();
    if (now == saved_) forget();
    else keep(now);
}

std::string RackKeeper::finish() {
    const std::vector<uint8_t> now = fingerprint();
    if (now == saved_) {
        if (!pending_) forget();  // an earlier run's file nobody answered for stays
        file_.wait();
        return "";
    }
    if (pending_) put_aside();
    if (pending_) return "Unsaved changes lost: " + trouble_;
    keep(now);
    // A write's failure is known only once it has ended, so the wait comes before trouble() is
    // read.
    file_.wait();
    if (!trouble().empty()) return "Unsaved changes lost: " + trouble();
    return std::string("Unsaved changes are kept in ") + path_ + ": the next start of " + rack_program() +
           " offers to restore them (or start it with --restore).";
}

}  // namespace SYNTH_NS
