#include "engine/background_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/guarded_save.h"

namespace {

// mkdir -p, private to the user as a state directory should be.
bool make_dirs(const std::string& dir) {
    // Makes each parent in turn: "/a/b" gives "/a", then "/a/b" when no slash is left. Starting at
    // 1 skips the root's slash.
    for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        const std::string part = dir.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat st {};
    // EEXIST is also what mkdir gives for a plain file of that name, so the final path is checked
    // to be a directory.
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

BackgroundFile::BackgroundFile(std::string dir, std::string path) : dir_(std::move(dir)), path_(std::move(path)) {}

BackgroundFile::~BackgroundFile() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    // No thread exists if nothing was ever requested.
    if (thread_.joinable()) thread_.join();
}

void BackgroundFile::write(std::vector<uint8_t> bytes) { post(Job::Write, std::move(bytes)); }
void BackgroundFile::remove() { post(Job::Remove, {}); }

void BackgroundFile::post(Job job, std::vector<uint8_t> bytes) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Overwrites a request still waiting, bytes included; one already taken by the worker is
        // not affected.
        job_ = job;
        bytes_ = std::move(bytes);
        if (!thread_.joinable()) thread_ = std::thread(&BackgroundFile::run, this);
    }
    changed_.notify_all();
}

void BackgroundFile::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The slot is empty while a request is being carried out, so busy_ must be checked too.
    changed_.wait(lock, [this] { return job_ == Job::None && !busy_; });
}

std::string BackgroundFile::trouble() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return trouble_;
}

// A request that comes during a write waits for it, and is then done: the stop flag only
// ends the thread once nothing is left.
void BackgroundFile::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return job_ != Job::None || stop_; });
        if (job_ == Job::None) return;
        const Job job = std::exchange(job_, Job::None);
        const std::vector<uint8_t> bytes = std::move(bytes_);
        // Set before unlocking, or wait() could return during the write.
        busy_ = true;
        // Posting and reading trouble() need the mutex, so holding it here would make callers wait
        // for the disk.
        lock.unlock();
        const std::string why = perform(job, bytes);
        lock.lock();
        busy_ = false;
        // Empty on success, which clears an earlier failure.
        trouble_ = why;
        changed_.notify_all();
    }
}

std::string BackgroundFile::perform(Job job, const std::vector<uint8_t>& bytes) const {
    if (job == Job::Remove) {
        if (std::remove(path_.c_str()) != 0 && errno != ENOENT)
            return "Cannot remove " + path_ + ": " + std::strerror(errno);
        return "";
    }
    if (!make_dirs(dir_)) return "Cannot make " + dir_ + ": " + std::strerror(errno);
    const auto put = [&bytes](FILE* f) { std::fwrite(bytes.data(), 1, bytes.size(), f); };
    const safe_save::Guarded saved = safe_save::save_guarded(path_, put);
    if (saved.outcome == safe_save::Guarded::NotOurs) return path_ + " " + saved.why;
    if (!saved.saved()) return "Cannot save " + path_ + ": " + saved.why;
    return "";
}
