/*
 * Resolves a data file name to a readable path, trying the name as given first and then a
 * directory worked out once from the executable's location or set by set_data_dir.
 */
#include "data_path.h"

#include <unistd.h>

#include <climits>

#ifndef SYNTH_DATA_FROM_BIN
#define SYNTH_DATA_FROM_BIN "../share/synthrack"
#endif

namespace {

std::string from_executable() {
    char exe[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from n.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "";
    const std::string path(exe, static_cast<size_t>(n));
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    // With the default suffix, /opt/bin/synthdesk gives /opt/bin/../share/synthrack.
    return path.substr(0, slash + 1) + SYNTH_DATA_FROM_BIN;
}

std::string& dir_slot() {
    static std::string dir = from_executable();
    return dir;
}

bool readable(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

}  // namespace

const std::string& data_dir() { return dir_slot(); }
void set_data_dir(const std::string& dir) { dir_slot() = dir; }

std::string data_path(const std::string& name) {
    if (readable(name) || name.empty() || name[0] == '/' || data_dir().empty()) return name;
    const std::string installed = data_dir() + "/" + name;
    return readable(installed) ? installed : name;
}
