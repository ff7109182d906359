/*
 * Scans the current directory once per call, keeps the names that pass both a glob and a file-type
 * test, and sorts them because readdir promises no order. Names stay raw in the returned list, so
 * they still open their files; masking happens only on printing.
 */
#include "state_list.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>

namespace {

bool is_listed(const char* name, const char* pattern) {
    struct stat st {};
    // The name is tested first, so stat runs only on matches. stat follows links: a link to a
    // regular file counts.
    return fnmatch(pattern, name, FNM_PERIOD) == 0 && stat(name, &st) == 0 && S_ISREG(st.st_mode);
}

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

std::string printable(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = '?';  // control bytes; UTF-8 names stay readable
    }
    return out;
}
