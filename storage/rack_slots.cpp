#include "storage/rack_slots.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "storage/hidden_file.h"

namespace {

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// PROGRAM.rack (the one file of earlier versions) or PROGRAM-DIGITS[-DIGITS].rack.
bool is_copy_rack(const std::string& name, const std::string& program) {
    if (name == program + ".rack") return true;
    const std::string head = program + "-";
    if (name.compare(0, head.size(), head) != 0 || !ends_with(name, ".rack")) return false;
    const std::string id = name.substr(head.size(), name.size() - head.size() - 5);
    return !id.empty() && std::isdigit(static_cast<unsigned char>(id[0])) &&
           id.find_first_not_of("0123456789-") == std::string::npos;
}

// The user's own regular file, not a link.
bool own_file(int dir, const std::string& name, struct stat* st) {
    return fstatat(dir, name.c_str(), st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st->st_mode) &&
           st->st_uid == geteuid();
}

bool exists(int dir, const std::string& name) {
    struct stat st {};
    return fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Locks the file `name` without waiting: the descriptor, or -1 when someone holds it. A
// lock file removed (by its holder, at its end) between the open and the lock is not the
// one the name stands for any more, and does not count.
int lock_file(int dir, const std::string& name, int create) {
    const int fd = openat(dir, name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | create, 0600);
    if (fd < 0) return -1;
    struct stat held {
    }, now{};
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &held) != 0 ||
        fstatat(dir, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || held.st_ino != now.st_ino ||
        held.st_dev != now.st_dev) {
        close(fd);
        return -1;
    }
    return fd;
}

std::string declined_name(const std::string& program, int n) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return program + "-declined-" + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".rack";
}

// Renames without ever replacing: renameat2's RENAME_NOREPLACE, or a hard link then the
// old name's removal where the file system lacks it.
int rename_new(int dir, const std::string& from, const std::string& to) {
    if (renameat2(dir, from.c_str(), dir, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (linkat(dir, from.c_str(), dir, to.c_str(), 0) != 0) return -1;
    return unlinkat(dir, from.c_str(), 0);
}

}  // namespace

std::string lock_name_of(const std::string& rack) {
    return rack.substr(0, rack.size() - 5) + ".lock";
}

RackSlots::RackSlots(int dir, const std::string& program) : dir_(dir), program_(program) {
    take_own(program);
    claim_left_behind(program);
}

RackSlots::~RackSlots() {
    for (const std::string& name : std::vector<std::string>(names_)) release(name);
    if (own_lock_ < 0) return;
    unlinkat(dir_, lock_name_of(own_).c_str(), 0);  // while held, so nobody takes it meanwhile
    close(own_lock_);
}

// PROGRAM-PID.rack, or PROGRAM-PID-2.rack ... when an earlier copy of the same process id
// (before a reboot) left its files.
void RackSlots::take_own(const std::string& program) {
    const std::string base = program + "-" + std::to_string(getpid());
    for (int n = 1; n < 100; ++n) {
        const std::string rack = base + (n > 1 ? "-" + std::to_string(n) : "") + ".rack";
        const int fd = lock_file(dir_, lock_name_of(rack), O_CREAT | O_EXCL);
        if (fd < 0) {
            if (errno == EEXIST || errno == EWOULDBLOCK) continue;
            return;
        }
        if (!exists(dir_, rack)) {
            own_ = rack;
            own_lock_ = fd;
            return;
        }
        unlinkat(dir_, lock_name_of(rack).c_str(), 0);
        close(fd);
    }
}

void RackSlots::claim_left_behind(const std::string& program) {
    const int copy = dup(dir_);
    DIR* d = copy >= 0 ? fdopendir(copy) : nullptr;
    if (d == nullptr) {
        if (copy >= 0) close(copy);
        return;
    }
    std::vector<std::pair<long long, std::string>> found;
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        struct stat st {};
        sweep(name, program);
        if (name == own_ || !is_copy_rack(name, program) || !own_file(dir_, name, &st)) continue;
        if (claim(name)) found.emplace_back(static_cast<long long>(st.st_mtime), name);
    }
    closedir(d);
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> names;
    std::vector<int> locks;
    for (const auto& f : found) {
        const auto at = std::find(names_.begin(), names_.end(), f.second) - names_.begin();
        names.push_back(f.second);
        locks.push_back(locks_[static_cast<size_t>(at)]);
    }
    names_ = std::move(names);
    locks_ = std::move(locks);
}

// What a copy killed at the wrong moment leaves besides its rack: its lock file when it
// had nothing to keep, and, on a file system without unnamed files, the hidden temporary
// file of a write cut short (".PROGRAM-PID.rack.XXXXXX"). Removed once nobody holds the
// lock they belong to.
void RackSlots::sweep(const std::string& name, const std::string& program) {
    std::string rack;
    if (ends_with(name, ".lock"))
        rack = name.substr(0, name.size() - 5) + ".rack";
    else if (name.size() > 8 && name[0] == '.')
        rack = name.substr(1, name.size() - 8);
    if (rack.empty() || rack == own_ || !is_copy_rack(rack, program)) return;
    const bool lock = ends_with(name, ".lock");
    if (lock && exists(dir_, rack)) return;  // a rack left behind: claimed below
    if (!lock && !hidden_file::is_hidden_name_of(name, rack)) return;
    const int fd = lock_file(dir_, lock_name_of(rack), lock ? 0 : O_CREAT);
    if (fd < 0) return;
    unlinkat(dir_, name.c_str(), 0);
    if (!lock && !exists(dir_, rack)) unlinkat(dir_, lock_name_of(rack).c_str(), 0);
    close(fd);
}

// Its lock taken, the rack is looked at again: its copy may have just removed it.
bool RackSlots::claim(const std::string& rack) {
    const int fd = lock_file(dir_, lock_name_of(rack), O_CREAT);
    if (fd < 0) return false;
    struct stat st {};
    if (!own_file(dir_, rack, &st)) {
        unlinkat(dir_, lock_name_of(rack).c_str(), 0);
        close(fd);
        return false;
    }
    names_.push_back(rack);
    locks_.push_back(fd);
    return true;
}

void RackSlots::release(const std::string& name) {
    const auto at = std::find(names_.begin(), names_.end(), name);
    if (at == names_.end()) return;
    const auto i = static_cast<size_t>(at - names_.begin());
    unlinkat(dir_, lock_name_of(name).c_str(), 0);
    close(locks_[i]);
    names_.erase(at);
    locks_.erase(locks_.begin() + static_cast<long>(i));
}

std::string RackSlots::adopt(const std::string& name) {
    if (own_.empty()) return "no name of its own in the state directory";
    const bool moved = renameat(dir_, name.c_str(), dir_, own_.c_str()) == 0;
    const std::string why = moved ? "" : std::strerror(errno);
    release(name);
    return why;
}

std::string RackSlots::put_aside(const std::string& name, std::string* aside) {
    std::string why = "too many declined racks of this second";
    for (int n = 1; n < 1000; ++n) {
        *aside = declined_name(program_, n);
        if (rename_new(dir_, name, *aside) == 0) {
            why.clear();
            break;
        }
        if (errno != EEXIST) {
            why = std::strerror(errno);
            break;
        }
    }
    if (!why.empty()) aside->clear();
    release(name);
    return why;
}
