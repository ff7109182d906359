// One file kept up to date by a thread of its own, so that the caller's loop never waits
// for the disk: the recovery rack is about 1 MB in synthdesk, and the safe writer's fsync
// of it took 10 to 140 ms on a busy machine, a stall no drawing loop should take.
//
// Requests are whole: write these bytes (through the safe writer, making the directory
// first) or remove the file. Only the latest request not yet started is kept, so a burst
// of changes costs one write. Never call from the audio thread (it locks).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class BackgroundFile {
public:
    BackgroundFile(std::string dir, std::string path);
    ~BackgroundFile();  // finishes the request under way and any waiting one, then stops
    BackgroundFile(const BackgroundFile&) = delete;
    BackgroundFile& operator=(const BackgroundFile&) = delete;

    void write(std::vector<uint8_t> bytes);
    void remove();
    void wait();                 // until every request is done
    std::string trouble() const; // why the last request failed, or ""

private:
    enum class Job { None, Write, Remove };
    void post(Job job, std::vector<uint8_t> bytes);
    void run();
    std::string perform(Job job, const std::vector<uint8_t>& bytes) const;

    const std::string dir_, path_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Job job_ = Job::None;  // the waiting request
    std::vector<uint8_t> bytes_;
    bool busy_ = false;    // a request is under way
    bool stop_ = false;
    std::string trouble_;
    std::thread thread_;   // started by the first request
};
