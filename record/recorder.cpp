#include "record/recorder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <vector>

#include "record/new_name.h"

namespace {

constexpr size_t kChunkFrames = 4096;           // taken from the ring at once
constexpr std::chrono::milliseconds kIdle{20};  // the ring fills in 5.8 ms blocks

}  // namespace

Recorder::Recorder(size_t ring_frames) : ring_(ring_frames) {}

Recorder::~Recorder() { stop(); }

bool Recorder::start(const std::string& path, std::string* error) {
    if (recording()) stop();
    if (!file_.create(path, rate())) {
        *error = file_.error();
        return false;
    }
    path_ = path;
    frames_.store(0);
    dropped_.store(0);
    failed_.store(false);
    finish_.store(false);
    ring_.skip_all();  // a block an earlier recording left behind
    try {
        writer_ = std::thread(&Recorder::write_loop, this);
    } catch (const std::system_error& e) {
        file_.close();
        *error = std::string("Cannot start the recording: ") + e.what();
        return false;
    }
    // Set last, once the counters are reset and the writer runs, so that blocks are queued only
    // when something will drain them.
    armed_.store(true, std::memory_order_release);
    return true;
}

RecordingEnd Recorder::stop() {
    RecordingEnd end;
    armed_.store(false, std::memory_order_release);
    if (!writer_.joinable()) return end;
    finish_.store(true, std::memory_order_release);
    // After the join file_ is this thread's again, so the final rate and header can be written
    // here without a lock.
    writer_.join();
    file_.set_rate(rate());
    // Without this a failed close would not show, as failure() returns the text only when failed_
    // is set.
    if (!file_.close() && !failed_.load()) failed_.store(true);
    end.path = path_;
    end.frames = frames();
    end.rate = rate();
    end.dropped = dropped();
    end.error = failure();
    return end;
}

std::string Recorder::failure() const {
    return failed_.load(std::memory_order_acquire) ? file_.error() : "";
}

void Recorder::mixed(const int16_t* samples, int frames, int rate) {
    if (!armed_.load(std::memory_order_acquire)) return;
    rate_.store(rate, std::memory_order_relaxed);
    if (!ring_.push(samples, static_cast<size_t>(frames)))
        dropped_.fetch_add(frames, std::memory_order_relaxed);
}

void Recorder::write_loop() {
    std::vector<int16_t> chunk(kChunkFrames * 2);
    auto next_header = std::chrono::steady_clock::now();
    for (;;) {
        const bool last = finish_.load(std::memory_order_acquire);
        const size_t n = ring_.pop(chunk.data(), kChunkFrames);
        // After a write error the ring is still emptied, so the audio thread never meets
        // a full ring because of it.
        if (n > 0 && !failed_.load(std::memory_order_relaxed)) {
            if (file_.append(chunk.data(), n))
                frames_.store(file_.frames(), std::memory_order_relaxed);
            else
                failed_.store(true, std::memory_order_release);
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= next_header && !failed_.load(std::memory_order_relaxed)) {
            file_.set_rate(rate());
            if (!file_.update_header()) failed_.store(true, std::memory_order_release);
            next_header = now + std::chrono::milliseconds(kHeaderPeriodMs);
        }
        if (n == kChunkFrames) continue;  // more may be waiting
        if (last) return;                 // stop() came before this empty pass
        std::this_thread::sleep_for(kIdle);
    }
}

// Never destroyed: the mixing thread may still hand it a block while the process exits.
Recorder& recorder() {
    static Recorder* const the_recorder = [] {
        auto* r = new Recorder;
        fsound::set_mix_tap(r);
        std::atexit(finish_recording);  // synthdesk's Escape ends the process through exit()
        return r;
    }();
    return *the_recorder;
}

namespace {

std::string g_last_line;  // what the last stop said; user interface thread only

std::string seconds_of(uint64_t frames, int rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(frames) / rate);
    return text;
}

std::string end_line(const RecordingEnd& end) {
    std::string line = "Recorded " + end.path + ": " + seconds_of(end.frames, end.rate);
    if (end.dropped > 0)
        line += ", " + std::to_string(end.dropped) + " frames dropped (the disk was too slow)";
    if (!end.error.empty()) line += ", " + end.error;
    return line;
}

}  // namespace

std::string recording_line() {
    Recorder& r = recorder();
    if (!r.recording()) return g_last_line;
    std::string line =
        "Recording " + r.path() + ": " + seconds_of(r.frames(), r.rate()) + " (F9 stops)";
    if (r.dropped() > 0) line += ", " + std::to_string(r.dropped()) + " frames dropped";
    const std::string failure = r.failure();
    if (!failure.empty()) line += ", " + failure;
    return line;
}

std::string toggle_recording() {
    Recorder& r = recorder();
    if (r.recording()) {
        g_last_line = end_line(r.stop());
        return g_last_line;
    }
    std::string error;
    g_last_line = r.start(new_file_name("rec", "wav"), &error) ? "" : error;
    // recording() tells whether start() succeeded; a failure stays in g_last_line for
    // recording_line().
    return r.recording() ? "Recording " + r.path() : g_last_line;
}

void start_recording_or_exit(const std::string& path) {
    if (path.empty()) return;
    std::string error;
    if (recorder().start(path, &error)) return;
    std::fprintf(stderr, "%s (a recording never replaces a file)\n", error.c_str());
    // exit() runs finish_recording(), which prints nothing here because the failed start() left
    // armed_ clear.
    std::exit(1);
}

void finish_recording() {
    if (recorder().recording()) std::printf("%s\n", toggle_recording().c_str());
}
