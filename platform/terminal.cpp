#include "platform/terminal.h"

#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

termios ori;                         // the attributes before the change
volatile sig_atomic_t saved = 0;     // 1 once ori holds the terminal's attributes
int inited = 0;                      // 1 once init_terminal has run

constexpr int kRestoreSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Restores the terminal, then dies by the same signal with its default action so the
// parent sees the true cause (a shell prints nothing, `$?` is 128 + signal).
void restore_and_die(int sig) {
    if (saved != 0) tcsetattr(STDIN_FILENO, TCSANOW, &ori);
    signal(sig, SIG_DFL);
    raise(sig);
}

// Only signals left at their default action are taken over: an ignored SIGHUP (nohup)
// or a handler the program installed first stays as it is.
void catch_fatal_signals() {
    for (int sig : kRestoreSignals) {
        struct sigaction old{};
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
        struct sigaction action{};
        action.sa_handler = restore_and_die;
        sigemptyset(&action.sa_mask);
        sigaction(sig, &action, nullptr);
    }
}

// select() on fd 0 for `timeout` (null: no limit); a signal that interrupts the wait
// is not a failure, the wait simply starts again.
int wait_stdin(timeval* timeout) {
    for (;;) {
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(STDIN_FILENO, &fds);
        const int r = select(STDIN_FILENO + 1, &fds, nullptr, nullptr, timeout);
        if (r >= 0 || errno != EINTR || timeout != nullptr) return r;
    }
}

}  // namespace

void init_terminal() {
    if (inited != 0) return;  // once only: the first kbhit or getch, or an explicit call
    inited = 1;
    // Unbuffered, so the C library never holds bytes that select() on fd 0 cannot see
    // (the rest of an escape sequence would otherwise wait for the next key).
    setvbuf(stdin, nullptr, _IONBF, 0);
    termios work{};
    if (tcgetattr(STDIN_FILENO, &ori) == 0 && tcgetattr(STDIN_FILENO, &work) == 0) {
        saved = 1;
        work.c_lflag &= ~static_cast<tcflag_t>(ICANON);  // keys without Enter; echo, VMIN, VTIME kept
        tcsetattr(STDIN_FILENO, TCSANOW, &work);
        catch_fatal_signals();
    }
    atexit(tcatexit);
}

void tcatexit() {
    if (saved != 0) tcsetattr(STDIN_FILENO, TCSANOW, &ori);
}

int kbhit() {
    init_terminal();
    timeval timeout{0, 10000};  // 10 ms
    return wait_stdin(&timeout) > 0 ? 1 : 0;
}

int getch() {
    init_terminal();
    if (wait_stdin(nullptr) < 0) {
        printf("wincompat: select() on fd 0 failed\n");
        return kGetchFailed;
    }
    return getchar();
}
