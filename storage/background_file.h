// One file kept up to date by a thread of its own, so that the caller's loop never waits
// for the disk: the recovery rack is about 1 MB in synthdesk, and the safe writer's fsync
// of it took 10 to 140 ms on a busy machine, a stall no drawing loop should take.
//
// Requests are whole: write these bytes (safe_save::save_in: through the directory's
// descriptor, never following a link, unseen until whole) or remove the file. Only the
// latest request not yet started is kept, so a burst of changes costs one write. When
// the thread cannot be started (no threads or memory left) the request waits in memory,
// trouble() says so, and the next request or wait() tries again; finish_here() does it
// on the caller's thread. Never call from the audio thread (it locks).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class BackgroundFile {
  public:
    // `dir`: the directory's descriptor, the caller's, open while this lives; `name` the
    // file in it; `shown` its path for messages.
    BackgroundFile(int dir, std::string name, std::string shown);
    ~BackgroundFile();  // finishes the request under way and any waiting one, then stops
    BackgroundFile(const BackgroundFile&) = delete;
    BackgroundFile& operator=(const BackgroundFile&) = delete;

    void write(std::vector<uint8_t> bytes);
    void remove();
    void wait();                  // until every request is done, or waits unstarted in memory
    void finish_here();           // wait(), then does a request still waiting on this thread
    std::string trouble() const;  // why the last request failed, or ""

  private:
    enum class Job { None, Write, Remove };
    void post(Job job, std::vector<uint8_t> bytes);
    void run();
    bool start_thread();  // under the mutex; false (with trouble_ set) when it cannot be had
    std::string perform(Job job, const std::vector<uint8_t>& bytes) const;

    const int dir_;
    const std::string name_, shown_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Job job_ = Job::None;  // the waiting request
    std::vector<uint8_t> bytes_;
    bool busy_ = false;  // a request is under way
    bool stop_ = false;
    std::string trouble_;
    std::thread thread_;  // started by the first request
};
