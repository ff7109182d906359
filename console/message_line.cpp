#include "console/message_line.h"

#include <unistd.h>

#include <climits>

namespace console {

namespace {
std::string text;
int passes_left = 0;
constexpr int kPasses = 40;  // 6 seconds of 150 ms passes
}  // namespace

void show_message(const std::string& t) {
    text = t;
    passes_left = kPasses;
}

std::string message_for_pass() {
    if (passes_left <= 0) return "";
    --passes_left;
    return text;
}

std::string full_path(const std::string& name) {
    if (!name.empty() && name[0] == '/') return name;
    char dir[PATH_MAX];
    if (getcwd(dir, sizeof dir) == nullptr) return name;
    return std::string(dir) + "/" + name;
}

}  // namespace console
