#include "storage/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "storage/hidden_file.h"

namespace safe_save {

namespace {

std::string reason() { return std::strerror(errno); }

Kind kind_of(mode_t mode) {
    if (S_ISREG(mode)) return Kind::Regular;
    if (S_ISDIR(mode)) return Kind::Directory;
    if (S_ISFIFO(mode)) return Kind::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return Kind::Device;
    if (S_ISSOCK(mode)) return Kind::Socket;
    return Kind::Other;
}

std::string directory_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file can only be handed to another owner by root; its group, by its owner, to a
// group the owner belongs to.
bool can_give_owner(const struct stat& st) {
    const uid_t me = geteuid();
    if (me == 0) return true;
    if (st.st_uid != me) return false;
    if (st.st_gid == getegid()) return true;
    const int n = getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<size_t>(n > 0 ? n : 0));
    if (n > 0 && getgroups(n, groups.data()) != n) return false;
    for (gid_t g : groups)
        if (g == st.st_gid) return true;
    return false;
}

// Access as the shell's `>` would meet it: with the effective ids.
bool may(const std::string& path, int how) {
    return faccessat(AT_FDCWD, path.c_str(), how, AT_EACCESS) == 0;
}

// The name every plan works on: the file at the end of any chain of links. A name that
// does not resolve (it does not exist yet) is kept as typed.
std::string resolve(const std::string& path) {
    char real[PATH_MAX];
    return realpath(path.c_str(), real) != nullptr ? std::string(real) : path;
}

bool write_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The whole record in memory: the disk sees nothing of a record that failed.
bool render(const std::function<void(FILE*)>& write, std::string* bytes, std::string* error) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* mem = open_memstream(&buffer, &size);
    if (mem == nullptr) {
        *error = reason();
        return false;
    }
    write(mem);
    const bool ok = std::fflush(mem) == 0 && std::ferror(mem) == 0;
    std::fclose(mem);
    if (ok) bytes->assign(buffer, size);
    std::free(buffer);
    if (!ok) *error = "the record could not be written";
    return ok;
}

// Gives the new file the owner of the one it replaces. Left alone when it already has it:
// file systems without owners (FAT) refuse any chown that would change something.
bool keep_owner(int fd, const struct stat& old) {
    struct stat now {};
    if (fstat(fd, &now) != 0) return false;
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) return true;
    return fchown(fd, old.st_uid, old.st_gid) == 0;
}

// The mode a file created by `open(..., 0666)` would get.
mode_t creation_mode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Written unseen (hidden_file.h: no name at all where the file system allows, else the
// hidden ".name.XXXXXX", which never matches "*.sta"), then renamed over the target.
bool replace(const std::string& path, const std::string& bytes, std::string* error) {
    struct stat old {};
    const bool existed = stat(path.c_str(), &old) == 0;
    const int dir = hidden_file::open_dir(directory_of(path));
    hidden_file::Hidden tmp;
    if (dir < 0 || !hidden_file::open(dir, base_of(path), &tmp)) {
        *error = reason();
        if (dir >= 0) close(dir);
        return false;
    }
    bool ok = write_all(tmp.fd, bytes.data(), bytes.size());
    ok = ok && fchmod(tmp.fd, existed ? old.st_mode & 07777 : creation_mode()) == 0;
    ok = ok && (!existed || keep_owner(tmp.fd, old));
    ok = ok && fsync(tmp.fd) == 0;  // the data is on disk before the name points at it
    ok = ok && hidden_file::publish(dir, &tmp, base_of(path));
    if (!ok) *error = reason();
    if (close(std::exchange(tmp.fd, -1)) != 0 && ok) {
        ok = false;
        *error = reason();
    }
    hidden_file::discard(dir, &tmp);
    close(dir);
    return ok;
}

// Rewrites the file through its own inode. Checked again to be a regular file, in case the
// name changed kind since it was inspected; not truncated before the write, so a failure
// to write anything leaves it as it was.
bool rewrite(const std::string& path, bool create, const std::string& bytes, std::string* error) {
    const int fd = open_regular(path, O_WRONLY | (create ? O_CREAT : 0), error);
    if (fd < 0) return false;
    const bool ok = write_all(fd, bytes.data(), bytes.size()) &&
                    ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && fsync(fd) == 0;
    if (!ok) *error = reason() + " (the file may be incomplete)";
    if (close(fd) != 0 && ok) {
        *error = reason();
        return false;
    }
    return ok;
}

}  // namespace

Decision decide(const Target& t) {
    // Created through the link, as `echo > link` does: the link stays a link.
    if (t.dangling_link) return {Plan::InPlace, nullptr};
    switch (t.kind) {
        case Kind::Missing:
            if (!t.dir_exists) return {Plan::Refuse, "the directory does not exist"};
            if (!t.dir_writable) return {Plan::Refuse, "cannot create files in this directory"};
            return {Plan::Replace, nullptr};
        case Kind::Regular:
            if (!t.file_writable) return {Plan::Refuse, "the file is write-protected"};
            if (t.links > 1 || !t.owner_restorable || !t.dir_writable)
                return {Plan::InPlace, nullptr};
            return {Plan::Replace, nullptr};
        case Kind::Directory:
            return {Plan::Refuse, "it is a directory"};
        default:
            return {Plan::Refuse,
                    "not a regular file (pipes, devices and sockets are never written)"};
    }
}

Target inspect(const std::string& path) {
    Target t;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        struct stat link {};
        t.dangling_link = lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    } else {
        t.kind = kind_of(st.st_mode);
        t.file_writable = may(path, W_OK);
        t.owner_restorable = can_give_owner(st);
        t.links = static_cast<long>(st.st_nlink);
    }
    const std::string dir = directory_of(path);
    struct stat d {};
    t.dir_exists = stat(dir.c_str(), &d) == 0 && S_ISDIR(d.st_mode);
    t.dir_writable = t.dir_exists && may(dir, W_OK | X_OK);
    return t;
}

int open_regular(const std::string& path, int flags, std::string* error) {
    const int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = reason();
        return -1;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = "not a regular file";
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool save(const std::string& path, const std::function<void(FILE*)>& write, std::string* error) {
    if (path.empty()) {
        *error = "no file name";
        return false;
    }
    const std::string target = resolve(path);
    const Target t = inspect(target);
    const Decision d = decide(t);
    if (d.plan == Plan::Refuse) {
        *error = d.why;
        return false;
    }
    std::string bytes;
    if (!render(write, &bytes, error)) return false;
    if (d.plan == Plan::Replace) return replace(target, bytes, error);
    return rewrite(target, t.dangling_link, bytes, error);
}

bool save_in(int dir, const std::string& name, const void* data, size_t size, std::string* error) {
    hidden_file::Hidden tmp;
    if (!hidden_file::open(dir, name, &tmp)) {
        *error = reason();
        return false;
    }
    bool ok = write_all(tmp.fd, static_cast<const char*>(data), size);
    ok = ok && fchmod(tmp.fd, 0600) == 0 && fsync(tmp.fd) == 0;
    ok = ok && hidden_file::publish(dir, &tmp, name);
    if (!ok) *error = reason();
    if (close(std::exchange(tmp.fd, -1)) != 0 && ok) {
        ok = false;
        *error = reason();
    }
    hidden_file::discard(dir, &tmp);
    return ok;
}

}  // namespace safe_save
