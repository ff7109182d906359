#include "state_list.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>

namespace {

bool is_state_file(const char* name) {
    struct stat st {};
    return fnmatch("*.sta", name, FNM_PERIOD) == 0 && stat(name, &st) == 0 && S_ISREG(st.st_mode);
}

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

std::string printable(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = '?';  // control bytes; UTF-8 names stay readable
    }
    return out;
}
