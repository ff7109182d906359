// The recovery racks of the running copies of one program, side by side in the state
// directory: each copy writes its own, PROGRAM-PID.rack, and holds an flock on
// PROGRAM-PID.lock for as long as it runs. A rack whose lock nobody holds (its copy
// crashed, was killed, or quit with changes unsaved) is left behind; the next copy to
// start claims it by taking its lock, so two copies starting together never offer the
// same one, and a running copy's rack is never touched by another.
//
// A declined rack goes to PROGRAM-declined-YYYYMMDD-HHMMSS.rack (with -2, -3 ... when
// that exists): never over an earlier one.
//
// Every name is taken relative to the directory's descriptor (state_dir.h), no link is
// followed and only the user's own regular files are offered.
//
// Thread: user interface.
#pragma once

#include <string>
#include <vector>

class RackSlots {
  public:
    // `dir` stays the caller's and must stay open. Takes this copy's own name and claims
    // every rack left behind.
    RackSlots(int dir, const std::string& program);
    ~RackSlots();  // this copy's lock goes; its rack stays if it is there
    RackSlots(const RackSlots&) = delete;
    RackSlots& operator=(const RackSlots&) = delete;

    const std::string& own() const { return own_; }  // "" when no name could be had
    // The claimed racks, newest first, until each is answered.
    const std::vector<std::string>& left_behind() const { return names_; }

    // The answers. Each ends the claim; both return "" on success, else the reason.
    std::string adopt(const std::string& name);  // it becomes this copy's own rack
    std::string put_aside(const std::string& name, std::string* aside);  // declined

  private:
    void take_own(const std::string& program);
    void claim_left_behind(const std::string& program);
    void sweep(const std::string& name, const std::string& program);
    bool claim(const std::string& rack);
    void release(const std::string& name);

    int dir_;
    std::string own_;
    int own_lock_ = -1;
    std::string program_;
    std::vector<std::string> names_;  // claimed, with the lock of each in locks_
    std::vector<int> locks_;
};

// "NAME.rack" -> "NAME.lock".
std::string lock_name_of(const std::string& rack);
