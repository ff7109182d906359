#include "record/growing_wav.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "record/wav_header.h"

namespace {

// write() may take less than asked (a signal, a full pipe): go on until all is written.
bool write_all(int fd, const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (bytes > 0) {
        const ssize_t n = ::write(fd, p, bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        bytes -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool GrowingWav::fail(const char* what) {
    error_ = std::string(what) + " " + path_ + ": " + std::strerror(errno);
    return false;
}

bool GrowingWav::create(const std::string& path, int rate) {
    // Completes a file still open from an earlier create().
    close();
    path_ = path;
    rate_ = rate;
    data_bytes_ = 0;
    error_.clear();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) return fail("Cannot create");
    const wav::Header h = wav::header(0, rate_);
    if (!write_all(fd_, h.data(), h.size())) return fail("Cannot write");
    return true;
}

bool GrowingWav::append(const int16_t* samples, size_t frames) {
    if (fd_ < 0) return false;
    const uint64_t room = (wav::kMaxDataBytes - data_bytes_) / 4;
    // Frames beyond kMaxDataBytes are left out and the call still returns true; frames() shows
    // what was kept.
    if (frames > room) frames = static_cast<size_t>(room);
    if (!write_all(fd_, samples, frames * 4)) return fail("Cannot write");
    data_bytes_ += frames * 4;
    return true;
}

bool GrowingWav::update_header() {
    if (fd_ < 0) return false;
    const wav::Header h = wav::header(static_cast<uint32_t>(data_bytes_), rate_);
    // pwrite leaves the end of the file, where frames go on, as it is.
    if (pwrite(fd_, h.data(), h.size(), 0) != static_cast<ssize_t>(h.size()))
        return fail("Cannot write");
    return true;
}

bool GrowingWav::close() {
    if (fd_ < 0) return true;
    bool ok = update_header();
    // Closes even after a failed header update, and keeps that first error rather than overwriting
    // it.
    if (::close(fd_) != 0 && ok) ok = fail("Cannot write");
    fd_ = -1;
    return ok;
}
