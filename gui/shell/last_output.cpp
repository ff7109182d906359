#include "gui/shell/last_output.h"

#include <fcntl.h>
#include <unistd.h>

#include "rack/setup.h"
#include "sound/fsound.h"
#include "storage/safe_save.h"
#include "storage/state_dir.h"

namespace {

constexpr const char* kFile = "synthdesk.output";
constexpr size_t kLongest = 32;  // more than any output name: a longer file is not ours

// The state directory opened, or -1.
int state_directory() {
    std::string why;
    const std::string path = state_dir::locate(&why);
    return path.empty() ? -1 : state_dir::open_private(path, &why);
}

}  // namespace

std::string output_name_in(const std::string& text) {
    std::string name = text;
    if (!name.empty() && name.back() == '\n') name.pop_back();
    for (const NamedOutput& n : kDeskOutputMenu.names)
        if (n.name != nullptr && name == n.name) return name;
    return "";
}

std::string last_output() {
    const int dir = state_directory();
    if (dir < 0) return "";
    const int fd = openat(dir, kFile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    close(dir);
    if (fd < 0) return "";
    char text[kLongest + 1];
    const ssize_t got = read(fd, text, sizeof text);
    close(fd);
    if (got <= 0 || static_cast<size_t>(got) > kLongest) return "";
    return output_name_in(std::string(text, static_cast<size_t>(got)));
}

// NoSound is not kept: a silent clock is a choice for a test or a machine without sound,
// not what a start from the desktop should fall back on when a sound output opens.
void keep_output_in_force() {
    const int code = FSOUND_GetOutput();
    if (code == FSOUND_OUTPUT_NOSOUND) return;
    for (const NamedOutput& n : kDeskOutputMenu.names) {
        if (n.name == nullptr || n.code != code) continue;
        const int dir = state_directory();
        if (dir < 0) return;
        const std::string line = std::string(n.name) + "\n";
        std::string error;
        safe_save::save_in(dir, kFile, line.data(), line.size(), &error);
        close(dir);
        return;
    }
}
