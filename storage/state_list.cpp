#include "storage/state_list.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "storage/file_identity.h"

namespace {

bool is_listed(const char* name, const char* pattern) {
    struct stat st {};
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
    for (const std::string& n : file_names_matching(pattern))
        std::fprintf(out, "%s\n", printable(n).c_str());
}

std::vector<std::string> records_without_extension(const char* what) {
    std::vector<std::string> names;
    for (const std::string& n : file_names_matching("*")) {
        if (n.find('.') != std::string::npos) continue;
        const file_identity::Identity id = file_identity::identify(n);
        if (id.ours && id.what.find(what) != std::string::npos) names.push_back(n);
    }
    return names;
}

void list_records(FILE* out, const char* pattern, const char* what) {
    list_files_matching(out, pattern);
    for (const std::string& n : records_without_extension(what))
        std::fprintf(out, "%s (no extension)\n", printable(n).c_str());
}

void list_state_files(FILE* out) { list_records(out, "*.sta", "state record"); }

std::string printable(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = '?';  // control bytes; UTF-8 names stay readable
    }
    return out;
}
