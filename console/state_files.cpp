#include "console/state_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

bool is_state_file(const char* name) {
    struct stat st {};
    return fnmatch("*.sta", name, FNM_PERIOD) == 0 && stat(name, &st) == 0 && S_ISREG(st.st_mode);
}

std::string reason() { return std::strerror(errno); }

// "dir/name" -> "dir/.name.XXXXXX": hidden, and not matching "*.sta", so a temporary file
// never shows in the listing.
std::string temporary_template(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return dir + "." + base + ".XXXXXX";
}

// The permission bits the new file should carry: those of the file it replaces, else
// what creating it would have given (0666 less the umask).
mode_t replacement_mode(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void list_state_files(FILE* out) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(".")) {
        while (const dirent* e = readdir(dir))
            if (is_state_file(e->d_name)) names.emplace_back(e->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) std::fprintf(out, "%s\n", printable(n).c_str());
}

NameRead read_file_name(FILE* in, std::string* name) {
    name->clear();
    int c = std::getc(in);
    while (c != '\n' && c != EOF && std::isspace(c)) c = std::getc(in);
    if (c == EOF) return NameRead::End;
    if (c == '\n') return NameRead::Empty;
    for (; c != EOF && !std::isspace(c); c = std::getc(in))
        if (name->size() < kMaxStateName) name->push_back(static_cast<char>(c));
    if (c != '\n' && c != EOF) skip_line(in);
    return NameRead::Name;
}

void skip_line(FILE* in) {
    int c;
    do c = std::getc(in);
    while (c != '\n' && c != EOF);
}

FILE* open_regular_file(const std::string& path, std::string* error) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = reason();
        return nullptr;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = "not a regular file";
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* f = fdopen(fd, "rb");
    if (f == nullptr) {
        *error = reason();
        close(fd);
    }
    return f;
}

bool replace_file(const std::string& path, const std::function<void(FILE*)>& write,
                  std::string* error) {
    std::string tmp = temporary_template(path);
    const int fd = mkstemp(tmp.data());
    if (fd < 0) {
        *error = reason();
        return false;
    }
    FILE* f = fdopen(fd, "wb");
    if (f == nullptr) {
        *error = reason();
        close(fd);
        unlink(tmp.c_str());
        return false;
    }
    write(f);
    bool ok = std::fflush(f) == 0 && std::ferror(f) == 0;
    ok = ok && fchmod(fd, replacement_mode(path)) == 0;
    ok = ok && fsync(fd) == 0;  // the data is on disk before the name points at it
    if (!ok) *error = reason();
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        *error = reason();
    }
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        *error = reason();
    }
    if (!ok) unlink(tmp.c_str());
    return ok;
}

std::string printable(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = '?';  // control bytes; UTF-8 names stay readable
    }
    return out;
}
