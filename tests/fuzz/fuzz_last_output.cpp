// libFuzzer target for the output synthdesk keeps as the last one chosen: the input is the
// kept file's content, read back from a private state directory as a start without a
// terminal reads it. The answer is nothing or one of the window program's output names.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "gui/shell/last_output.h"
#include "rack/setup.h"

namespace {

// The state directory: XDG_STATE_HOME/synthrack in a directory made for this run.
std::string state_file() {
    static const std::string path = [] {
        char dir[] = "/tmp/fuzz_last_output.XXXXXX";
        if (mkdtemp(dir) == nullptr) __builtin_trap();
        setenv("XDG_STATE_HOME", dir, 1);
        const std::string own = std::string(dir) + "/synthrack";
        mkdir(own.c_str(), 0700);
        static std::string made = dir;
        std::atexit([] { std::system(("rm -rf '" + made + "'").c_str()); });
        return own + "/synthdesk.output";
    }();
    return path;
}

bool known(const std::string& name) {
    if (name.empty()) return true;
    for (const NamedOutput& n : kDeskOutputMenu.names)
        if (n.name != nullptr && name == n.name) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!known(output_name_in(text))) __builtin_trap();
    const int fd = open(state_file().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size)) __builtin_trap();
    close(fd);
    if (!known(last_output())) __builtin_trap();
    return 0;
}
