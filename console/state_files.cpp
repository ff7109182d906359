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
constexpr int kCtrlD = 4;

// A byte that ends what is typed without a name: the user backs out.
bool backs_out(int c) { return c == kEscape || c == kCtrlD || c == EOF; }

bool is_state_file(const char* name) {
    struct stat st {};
    return fnmatch("*.sta", name, FNM_PERIOD) == 0 && stat(name, &st) == 0 && S_ISREG(st.st_mode);
}

std::string reason() { return std::strerror(errno); }

}  // namespace

std::vector<std::string> state_file_names() {
    std::vector<std::string> names;
    if (DIR* dir = opendir(".")) {
        while (const dirent* e = readdir(dir))
            if (is_state_file(e->d_name)) names.emplace_back(e->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void list_state_files(FILE* out) {
    for (const std::string& n : state_file_names()) std::fprintf(out, "%s\n", printable(n).c_str());
}

// Only Enter confirms a name: a line ended by Escape, Ctrl-D or the end of the input
// backs out, whatever was typed before.
NameRead read_file_name(FILE* in, std::string* name) {
    name->clear();
    int c = std::getc(in);
    while (c != '\n' && !backs_out(c) && std::isspace(c)) c = std::getc(in);
    if (c == EOF || c == kCtrlD) return NameRead::End;
    if (c == '\n') return NameRead::Empty;
    bool cut = false;
    for (; !backs_out(c) && !std::isspace(c); c = std::getc(in)) {
        if (name->size() < kMaxStateName) name->push_back(static_cast<char>(c));
        else cut = true;
    }
    if (c != '\n' && !backs_out(c)) {
        // The rest of the line after a blank: more words mean the name was cut there.
        for (c = std::getc(in); c == ' ' || c == '\t' || c == '\r'; c = std::getc(in)) {
        }
        if (c != '\n' && !backs_out(c)) {
            cut = true;
            c = skip_line(in);
        }
    }
    if (c == kEscape) return NameRead::Escape;
    if (c == kCtrlD || c == EOF) return NameRead::End;
    return cut ? NameRead::Cut : NameRead::Name;
}

int skip_line(FILE* in) {
    int c;
    do c = std::getc(in);
    while (c != '\n' && !backs_out(c));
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
