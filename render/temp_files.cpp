#include "temp_files.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <initializer_list>

namespace synthrender {

namespace {

constexpr int kSlots = 16;
char g_paths[kSlots][PATH_MAX];
volatile sig_atomic_t g_used[kSlots];

void remove_and_die(int sig) {
    for (int i = 0; i < kSlots; ++i)
        if (g_used[i]) unlink(g_paths[i]);
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace

void install_temp_file_cleanup() {
    struct sigaction action {};
    action.sa_handler = remove_and_die;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaddset(&action.sa_mask, SIGHUP);
    sigaddset(&action.sa_mask, SIGPIPE);
    // SIGPIPE: `-o - | head` ends the render when the reader goes, the stems included.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaction(sig, &action, nullptr);
}

bool register_temp_file(const char* path) {
    if (std::strlen(path) >= PATH_MAX) return false;
    for (int i = 0; i < kSlots; ++i) {
        if (g_used[i]) continue;
        std::strcpy(g_paths[i], path);
        std::atomic_signal_fence(
            std::memory_order_seq_cst);  // the path is whole before the handler may read it
        g_used[i] = 1;
        return true;
    }
    return false;
}

void unregister_temp_file(const char* path) {
    for (int i = 0; i < kSlots; ++i)
        if (g_used[i] && std::strcmp(g_paths[i], path) == 0) g_used[i] = 0;
}

}  // namespace synthrender
