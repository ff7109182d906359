// The recovery rack: every change to the rack is kept in a rack file of its own, so that
// a crash, a kill, a closed terminal or a quit without saving loses nothing.
//
// The file is DIR/PROGRAM-PID.rack, DIR being the user's private state directory
// (state_dir.h: $XDG_STATE_HOME/synthrack, ~/.local/state/synthrack or
// $XDG_RUNTIME_DIR/synthrack; refused, and nothing kept, when it is another user's or
// others may write in it). Every running copy keeps its own and never touches another's
// (rack_slots.h); the racks left behind by copies that no longer run are offered at start,
// newest first, one after the other.
//
// "Unsaved" means: the rack differs from what it was at start, or at the last rack file
// saved or loaded (F4 / F3). Saving or loading one instrument's ".sta" record does not
// save the rack (the tempo and the other four instruments are not in it), so it leaves the
// changes unsaved. Values that move by themselves while the music plays (step position,
// pattern played, filter sweep, phases, the envelope level under the LFO) are not changes.
//
// The main loop calls tick() often; at most once a second it compares the rack with what
// was kept and, if it changed, hands the rack file to a writer thread (background_file.h,
// through the safe writer), so a change is on disk within about a second and the loop
// never waits for the disk. When the rack is back to its saved state the file is removed.
// finish() waits for the writes. A writer thread that cannot be started, or memory that
// cannot be had, is said in trouble() and the change is tried again at the next check
// (at quit, on the caller's thread). Nothing here runs on the audio thread.
//
// Thread: user interface.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/instrument.h"
#include "storage/background_file.h"
#include "storage/rack_slots.h"

namespace SYNTH_NS {

// The state directory's path (state_dir.h), or "" when there is no place to keep racks.
std::string recovery_dir();

class RackKeeper {
  public:
    static constexpr uint64_t kCheckMs = 1000;

    // The rack as it is now counts as saved. `dir` is made now, private to the user.
    explicit RackKeeper(std::vector<INSTRUMENT*> rack, std::string dir = recovery_dir());
    ~RackKeeper();

    const std::string& path() const { return path_; }  // this copy's recovery rack
    // A rack left behind by a copy that no longer runs waits for restore() or put_aside();
    // it is never overwritten. The answers take the one offered_path() names (the newest
    // first); kept() stays true while more are waiting.
    bool kept() const;
    std::string offered_path() const;
    std::string restore();  // loads it into the rack: empty, or the reason it was refused
    std::string
    put_aside();  // declined: moved to a name of its own (its path), "" if it could not be

    void mark_saved();           // after a rack file was saved or loaded
    void tick(uint64_t now_ms);  // from the main loop, as often as it likes
    bool unsaved();              // the rack differs from its saved state
    // Writes the rack now if it is unsaved and waits for the disk: before a question
    // that could end in its loss. True when it is on disk (or nothing is unsaved).
    bool keep_now();
    std::string trouble() const;             // why the last write or move failed, or ""
    void wait_for_disk() { file_->wait(); }  // until what tick() handed over is written

    // At quit: removes the file when nothing is unsaved and returns "", else writes it
    // and returns the line that says where the changes are kept.
    std::string finish();

  private:
    std::vector<uint8_t> fingerprint() const;
    void keep(const std::vector<uint8_t>& now);
    void forget();
    void check();

    std::vector<INSTRUMENT*> rack_;
    std::string dir_, path_;
    int dir_fd_ = -1;  // the state directory, or -1 when it was refused
    std::unique_ptr<RackSlots> slots_;
    std::unique_ptr<BackgroundFile> file_;  // this copy's rack, written by a thread of its own
    std::vector<uint8_t> saved_;            // fingerprint of the saved state
    std::vector<uint8_t> written_;          // fingerprint of what the file holds; empty: no file
    uint64_t last_check_ms_ = 0;
    bool checked_ = false;
    std::string refused_;  // why nothing can be kept at all, or ""
    std::string trouble_;
};

}  // namespace SYNTH_NS
