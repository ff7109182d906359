#include "storage/state_dir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "storage/hidden_file.h"

namespace state_dir {

namespace {

bool is_dir(const char* path) {
    struct stat st {};
    return path != nullptr && path[0] == '/' && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// HOME when it names a directory, else the password database's home when that does.
std::string home() {
    const char* h = std::getenv("HOME");
    if (is_dir(h)) return h;
    const passwd* pw = getpwuid(getuid());
    return pw != nullptr && is_dir(pw->pw_dir) ? pw->pw_dir : "";
}

// mkdir -p: the parts that are missing are made private to the user.
bool make_dirs(const std::string& dir) {
    for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        const std::string part = dir.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

}  // namespace

std::string locate(std::string* why) {
    // A relative XDG_STATE_HOME is invalid by the base-directory rules and is ignored.
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return std::string(state) + "/synthrack";
    const std::string h = home();
    if (!h.empty()) return h + "/.local/state/synthrack";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/synthrack";
    *why = "Unsaved changes are not kept: no home directory and no XDG_RUNTIME_DIR to keep them in";
    return "";
}

int open_private(const std::string& path, std::string* why) {
    why->clear();
    const std::string head = "Unsaved changes are not kept: " + path;
    if (!make_dirs(path)) {
        *why =
            "Cannot make " + path + ": " + std::strerror(errno) + "; unsaved changes are not kept";
        return -1;
    }
    const int fd = hidden_file::open_dir(path, true);
    if (fd < 0) {
        *why = errno == ELOOP || errno == ENOTDIR
                   ? head + " is not a directory (a link?)"
                   : "Cannot open " + path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0)
        *why = "Cannot open " + path + ": " + std::strerror(errno);
    else if (st.st_uid != geteuid())
        *why = head + " belongs to another user";
    else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        *why = head + " may be written by others (chmod go-w)";
    if (why->empty()) return fd;
    close(fd);
    return -1;
}

}  // namespace state_dir
