#include "gui/shell/event_wait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>

namespace {

constexpr int BLIND_WAIT_MS = 5;  // longest wait when the driver's events are not seen
int x_socket = -1;
int wake_pipe[2] = {-1, -1};
// 1 from just before the loop's last look at its queues until it wakes. A notice is
// queued first, then this is read: either the loop's look finds the notice, or the
// notice sees 1 and writes to the pipe. The fences keep each side's write before its
// read, which release and acquire order alone would not.
std::atomic<int> waiting{0};

bool open_wake_pipe() {
    if (pipe(wake_pipe) != 0) return false;
    for (int fd : wake_pipe) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    return true;
}

void drain_wake_pipe() {
    char bytes[64];
    while (read(wake_pipe[0], bytes, sizeof bytes) > 0) {
    }
}

}  // namespace

bool init_event_wait() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) == 1 && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display)
        x_socket = ConnectionNumber(info.info.x11.display);
    return open_wake_pipe() && x_socket >= 0;
}

void wait_for_events(int timeout_ms, bool (*pending)()) {
    if (x_socket < 0 && (timeout_ms < 0 || timeout_ms > BLIND_WAIT_MS)) timeout_ms = BLIND_WAIT_MS;
    waiting.store(1);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // Reads what the X socket holds into SDL's queue, so that poll sees only new input.
    if ((pending != nullptr && pending()) || SDL_PollEvent(nullptr) == 1) {
        waiting.store(0);
        return;
    }
    pollfd fds[2] = {{wake_pipe[0], POLLIN, 0}, {x_socket, POLLIN, 0}};
    poll(fds, x_socket >= 0 ? 2 : 1, timeout_ms);
    waiting.store(0);
    drain_wake_pipe();
}

void wake_main_loop() {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (waiting.exchange(0) == 1) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = write(wake_pipe[1], &byte, 1);
    }
}
