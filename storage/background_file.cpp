#include "storage/background_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

#include "storage/safe_save.h"

BackgroundFile::BackgroundFile(int dir, std::string name, std::string shown)
    : dir_(dir), name_(std::move(name)), shown_(std::move(shown)) {}

BackgroundFile::~BackgroundFile() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void BackgroundFile::write(std::vector<uint8_t> bytes) { post(Job::Write, std::move(bytes)); }
void BackgroundFile::remove() { post(Job::Remove, {}); }

void BackgroundFile::post(Job job, std::vector<uint8_t> bytes) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = job;
        bytes_ = std::move(bytes);
        if (!start_thread()) return;
    }
    changed_.notify_all();
}

bool BackgroundFile::start_thread() {
    if (thread_.joinable()) return true;
    try {
        thread_ = std::thread(&BackgroundFile::run, this);
        return true;
    } catch (const std::system_error& e) {
        trouble_ = "Cannot start a thread to write " + shown_ + " (" + e.what() +
                   "): the changes are kept in memory and tried again";
    } catch (const std::bad_alloc&) {
        trouble_ = "Out of memory to start a thread to write " + shown_ +
                   ": the changes are kept in memory and tried again";
    }
    return false;
}

void BackgroundFile::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (job_ != Job::None && !start_thread()) return;
    changed_.wait(lock, [this] { return job_ == Job::None && !busy_; });
}

void BackgroundFile::finish_here() {
    wait();
    std::lock_guard<std::mutex> lock(mutex_);
    if (job_ == Job::None) return;
    trouble_ = perform(std::exchange(job_, Job::None), bytes_);
    bytes_.clear();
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
        busy_ = true;
        lock.unlock();
        const std::string why = perform(job, bytes);
        lock.lock();
        busy_ = false;
        trouble_ = why;
        changed_.notify_all();
    }
}

std::string BackgroundFile::perform(Job job, const std::vector<uint8_t>& bytes) const {
    if (job == Job::Remove) {
        if (unlinkat(dir_, name_.c_str(), 0) != 0 && errno != ENOENT)
            return "Cannot remove " + shown_ + ": " + std::strerror(errno);
        return "";
    }
    std::string why;
    if (!safe_save::save_in(dir_, name_, bytes.data(), bytes.size(), &why))
        return "Cannot save " + shown_ + ": " + why;
    return "";
}
