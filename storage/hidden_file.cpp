#include "storage/hidden_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace hidden_file {

namespace {

// Six random characters, as mkstemp uses, for the names made relative to a descriptor.
std::string random_suffix() {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::random_device seed;
    static std::mt19937 pick(seed());
    std::string s(6, 'x');
    for (char& c : s) c = kChars[pick() % (sizeof kChars - 1)];
    return s;
}

std::string hidden_name(const std::string& base) { return "." + base + "." + random_suffix(); }

// Tries hidden names until one is free; `make` creates one (returns -1 with errno).
template <typename Make>
int make_named(const std::string& base, std::string* name, Make make) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = hidden_name(base);
        const int fd = make(*name);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The unnamed file gets a name: through its descriptor (needs CAP_DAC_READ_SEARCH), else
// through /proc.
int link_unnamed(int fd, int dir, const std::string& name) {
    if (linkat(fd, "", dir, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    return linkat(AT_FDCWD, proc, dir, name.c_str(), AT_SYMLINK_FOLLOW);
}

}  // namespace

int open_dir(const std::string& path, bool no_follow) {
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (no_follow ? O_NOFOLLOW : 0));
}

bool open(int dir, const std::string& base, Hidden* file) {
    file->name.clear();
    file->fd = openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (file->fd >= 0) return true;
    // Not every file system has unnamed files (EOPNOTSUPP, EISDIR on old kernels).
    file->fd = make_named(base, &file->name, [dir](const std::string& n) {
        return openat(dir, n.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    });
    if (file->fd < 0) file->name.clear();
    return file->fd >= 0;
}

bool publish(int dir, Hidden* file, const std::string& base) {
    if (file->name.empty()) {
        const int fd = file->fd;
        const int linked = make_named(base, &file->name, [fd, dir](const std::string& n) {
            return link_unnamed(fd, dir, n);
        });
        if (linked != 0) {
            file->name.clear();
            return false;
        }
    }
    if (renameat(dir, file->name.c_str(), dir, base.c_str()) != 0) return false;
    file->name.clear();
    return true;
}

void discard(int dir, Hidden* file) {
    if (file->fd >= 0) ::close(file->fd);
    file->fd = -1;
    if (!file->name.empty()) unlinkat(dir, file->name.c_str(), 0);
    file->name.clear();
}

bool is_hidden_name_of(const std::string& name, const std::string& base) {
    const std::string head = "." + base + ".";
    return name.size() == head.size() + 6 && name.compare(0, head.size(), head) == 0;
}

}  // namespace hidden_file
