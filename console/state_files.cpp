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

#include "engine/safe_save.h"

namespace {

constexpr int kEscape = 27;

bool is_listed(const char* name, const char* pattern) {
    struct stat st {};
    return fnmatch(pattern, name, FNM_PERIOD) == 0 && stat(name, &st) == 0 && S_ISREG(st.st_mode);
}

std::string reason() { return std::strerror(errno); }

}  // namespace

std::vector<std::string> file_names_matching(const char* pattern) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(".")) {
        while (const dirent* e = readdir(dir))
            if (is_listed(e->d_name, pattern)) names.emplace_back(e->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> state_file_names() { return file_names_matching("*.sta"); }

void list_files_matching(FILE* out, const char* pattern) {
    for (const std::string& n : file_names_matching(pattern)) std::fprintf(out, "%s\n", printable(n).c_str());
}

void list_state_files(FILE* out) { list_files_matching(out, "*.sta"); }

NameRead read_file_name(FILE* in, std::string* name) {
    name->clear();
    int c = std::getc(in);
    while (c != '\n' && c != EOF && c != kEscape && std::isspace(c)) c = std::getc(in);
    if (c == EOF) return NameRead::End;
    if (c == '\n') return NameRead::Empty;
    bool cut = false;
    for (; c != EOF && c != kEscape && !std::isspace(c); c = std::getc(in)) {
        if (name->size() < kMaxStateName) name->push_back(static_cast<char>(c));
        else cut = true;
    }
    if (c == kEscape) return NameRead::Escape;
    if (c != '\n' && c != EOF) {
        // The rest of the line after a blank: more words mean the name was cut there.
        for (c = std::getc(in); c == ' ' || c == '\t' || c == '\r'; c = std::getc(in)) {
        }
        if (c != '\n' && c != EOF) {
            if (c == kEscape || skip_line(in) == kEscape) return NameRead::Escape;
            cut = true;
        }
    }
    return cut ? NameRead::Cut : NameRead::Name;
}

int skip_line(FILE* in) {
    int c;
    do c = std::getc(in);
    while (c != '\n' && c != EOF && c != kEscape);
    return c;
}

FILE* open_regular_file(const std::string& path, std::string* error) {
    const int fd = safe_save::open_regular(path, O_RDONLY, error);
    if (fd < 0) return nullptr;
    FILE* f = fdopen(fd, "rb");
    if (f == nullptr) {
        *error = reason();
        close(fd);
    }
    return f;
}

std::string printable(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = '?';  // control bytes; UTF-8 names stay readable
    }
    return out;
}
