#include "wav.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "temp_files.h"

namespace synthrender {

namespace {

bool is_regular(FILE* f) {
    struct stat st {};
    return fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
}

// A file opened for appending (`-o - >> file`) writes at its end whatever the position,
// so its header cannot be rewritten.
bool can_patch(FILE* f) { return is_regular(f) && (fcntl(fileno(f), F_GETFL) & O_APPEND) == 0; }

// The file a rename must replace: a symbolic link stands for the file it points to.
std::string resolved(const std::string& path) {
    char real[PATH_MAX];
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && realpath(path.c_str(), real) != nullptr)
        return real;
    return path;
}

std::string directory_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The mode a new file gets from the user's umask, or the mode of the file it replaces.
mode_t mode_for(const std::string& target) {
    struct stat st {};
    if (stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool WavStream::fail(const char* what) {
    error_ = std::string(what) + " '" + path_ + "': " + std::strerror(errno);
    return false;
}

bool WavStream::open_beside(const std::string& target) {
    std::string name = directory_of(target) + "/." + base_of(target) + ".XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return fail("cannot write");
    if (!register_temp_file(name.c_str())) {
        unlink(name.c_str());
        ::close(fd);
        errno = ENAMETOOLONG;
        return fail("cannot write");
    }
    temp_ = name;
    target_ = target;
    file_ = fdopen(fd, "wb");
    if (file_ == nullptr) {
        const int saved = errno;
        ::close(fd);
        discard();
        errno = saved;
        return fail("cannot write");
    }
    return true;
}

bool WavStream::open(const std::string& path, int rate) {
    discard();
    path_ = path;
    rate_ = rate;
    data_bytes_ = 0;
    target_.clear();
    temp_.clear();
    struct stat st {};
    if (path == "-") {
        file_ = stdout;
    } else if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // A pipe or a device is not replaced but written to, as a stream.
        file_ = std::fopen(path.c_str(), "wb");
        if (file_ == nullptr) return fail("cannot write");
    } else if (!open_beside(resolved(path))) {
        return false;
    }
    // Only a regular file can take the real sizes afterwards; a pipe, a terminal or a
    // device keeps the streaming ones.
    start_ = can_patch(file_) ? std::ftell(file_) : -1;
    const wav::Header h = wav::header(wav::kMaxDataBytes, rate);
    if (std::fwrite(h.data(), 1, h.size(), file_) != h.size()) return fail("cannot write");
    return true;
}

bool WavStream::write(const void* frames, size_t bytes) {
    if (bytes == 0) return true;
    if (std::fwrite(frames, 1, bytes, file_) != bytes) return fail("cannot write");
    data_bytes_ += bytes;
    return true;
}

bool WavStream::finish_temporary() {
    if (fchmod(fileno(file_), mode_for(target_)) != 0) return fail("cannot write");
    if (std::fflush(file_) != 0 || fsync(fileno(file_)) != 0) return fail("cannot write");
    if (rename(temp_.c_str(), target_.c_str()) != 0) return fail("cannot write");
    unregister_temp_file(temp_.c_str());
    temp_.clear();
    return true;
}

bool WavStream::close() {
    if (file_ == nullptr) return false;
    bool ok = true;
    if (start_ >= 0) {
        const wav::Header h = wav::header(static_cast<uint32_t>(data_bytes_), rate_);
        ok = std::fseek(file_, start_, SEEK_SET) == 0 &&
             std::fwrite(h.data(), 1, h.size(), file_) == h.size() &&
             std::fseek(file_, 0, SEEK_END) == 0;
        if (!ok) fail("cannot write");
    }
    if (ok && !temp_.empty()) ok = finish_temporary();
    if (!ok) {
        discard();
        return false;
    }
    FILE* f = file_;
    file_ = nullptr;
    if (std::fflush(f) != 0) ok = fail("cannot write");
    if (f != stdout && std::fclose(f) != 0 && ok) ok = fail("cannot write");
    return ok;
}

void WavStream::discard() {
    if (file_ != nullptr && file_ != stdout) std::fclose(file_);
    file_ = nullptr;
    // A cut-off render is of no use, and its header would claim frames it lacks.
    if (!temp_.empty()) {
        unlink(temp_.c_str());
        unregister_temp_file(temp_.c_str());
        temp_.clear();
    }
}

}  // namespace synthrender
