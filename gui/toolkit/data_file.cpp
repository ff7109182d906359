#include "data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "storage/safe_save.h"

namespace {

// The descriptor of a regular file of at most `limit` bytes, or -1 with the reason.
int open_bounded(const std::string& path, size_t limit, const char* kind, std::string* why) {
    const int fd = safe_save::open_regular(path, O_RDONLY, why);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        *why = std::strerror(errno);
    } else if (static_cast<unsigned long long>(st.st_size) > limit) {
        *why = std::string("it is far too big for ") + kind;
    } else {
        return fd;
    }
    close(fd);
    return -1;
}

}  // namespace

FILE* open_data_file(const std::string& path, size_t limit, const char* kind, std::string* why) {
    why->clear();
    const int fd = open_bounded(path, limit, kind, why);
    if (fd < 0) return nullptr;
    FILE* file = fdopen(fd, "r");
    if (file == nullptr) {
        *why = std::strerror(errno);
        close(fd);
    }
    return file;
}

// Reads to the end, but never past the limit: a file that grows while it is read is
// still bounded.
bool read_data_file(const std::string& path, size_t limit, const char* kind, std::string* bytes,
                    std::string* why) {
    why->clear();
    const int fd = open_bounded(path, limit, kind, why);
    if (fd < 0) return false;
    bytes->clear();
    char chunk[65536];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) *why = std::strerror(errno);
        if (n <= 0) break;
        bytes->append(chunk, static_cast<size_t>(n));
        if (bytes->size() > limit) {
            *why = std::string("it is far too big for ") + kind;
            break;
        }
    }
    close(fd);
    return why->empty();
}
