// The recovery rack: every change to the rack is kept in a rack file of its own, so that
// a crash, a kill, a closed terminal or a quit without saving loses nothing.
//
// The file is DIR/PROGRAM.rack, DIR being $XDG_STATE_HOME/synthrack (when that is an
// absolute path) or ~/.local/state/synthrack: one per program, so synthterm and synthdesk
// keep theirs apart.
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
// finish() waits for the writes. Nothing here runs on the audio thread.
//
// Thread: user interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/background_file.h"
#include "engine/instrument.h"

namespace SYNTH_NS {

// $XDG_STATE_HOME/synthrack or ~/.local/state/synthrack.
std::string recovery_dir();

class RackKeeper {
public:
    static constexpr uint64_t kCheckMs = 1000;

    // The rack as it is now counts as saved. `dir` is made when the file is first written.
    explicit RackKeeper(std::vector<INSTRUMENT*> rack, std::string dir = recovery_dir());

    const std::string& path() const { return path_; }
    // A file kept by an earlier run waits for restore() or put_aside(); until then it is
    // never overwritten.
    bool kept() const { return pending_; }
    std::string restore();     // loads it into the rack: empty, or the reason it was refused
    std::string put_aside();   // the user declined it: moved to PROGRAM-declined.rack (its path)

    void mark_saved();                 // after a rack file was saved or loaded
    void tick(uint64_t now_ms);        // from the main loop, as often as it likes
    bool unsaved();                    // the rack differs from its saved state
    std::string trouble() const;       // why the last write or move failed, or ""
    void wait_for_disk() { file_.wait(); }  // until what tick() handed over is written

    // At quit: removes the file when nothing is unsaved and returns "", else writes it
    // and returns the line that says where the changes are kept.
    std::string finish();

private:
    std::vector<uint8_t> fingerprint() const;
    void keep(const std::vector<uint8_t>& now);
    void forget();

    std::vector<INSTRUMENT*> rack_;
    std::string dir_, path_;
    BackgroundFile file_;           // the recovery rack, written by a thread of its own
    std::vector<uint8_t> saved_;    // fingerprint of the saved state
    std::vector<uint8_t> written_;  // fingerprint of what the file holds; empty: no file
    bool pending_ = false;
    uint64_t last_check_ms_ = 0;
    bool checked_ = false;
    std::string trouble_;
};

}  // namespace SYNTH_NS
