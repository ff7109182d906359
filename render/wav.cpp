#include "wav.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "storage/hidden_file.h"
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
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
        realpath(path.c_str(), real) != nullptr)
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

// The temporary file has no name where the file system allows (hidden_file.h), so even a
// kill -9 leaves nothing; a named one is registered for the signal handler.
bool WavStream::open_beside(const std::string& target) {
    dir_ = hidden_file::open_dir(directory_of(target));
    if (dir_ < 0 || !hidden_file::open(dir_, base_of(target), &temp_)) return fail("cannot write");
    target_ = target;
    if (!temp_.name.empty() &&
        !register_temp_file((directory_of(target) + "/" + temp_.name).c_str())) {
        discard();
        errno = ENAMETOOLONG;
        return fail("cannot write");
    }
    file_ = fdopen(temp_.fd, "wb");
    if (file_ == nullptr) {
        const int saved = errno;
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
    const std::string named = temp_.name;
    if (!hidden_file::publish(dir_, &temp_, base_of(target_))) return fail("cannot write");
    if (!named.empty()) unregister_temp_file((directory_of(target_) + "/" + named).c_str());
    temp_.fd = -1;  // the stream closes it
    close_dir();
    return true;
}

void WavStream::close_dir() {
    if (dir_ >= 0) ::close(dir_);
    dir_ = -1;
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
    if (ok && dir_ >= 0) ok = finish_temporary();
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
    if (file_ != nullptr && file_ != stdout) {
        std::fclose(file_);
        temp_.fd = -1;
    }
    file_ = nullptr;
    // A cut-off render is of no use, and its header would claim frames it lacks.
    if (dir_ >= 0) {
        const std::string named = temp_.name;
        hidden_file::discard(dir_, &temp_);
        if (!named.empty()) unregister_temp_file((directory_of(target_) + "/" + named).c_str());
        close_dir();
    }
}

}  // namespace synthrender
