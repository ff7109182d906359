#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

termios ori;                               // the attributes before the change
termios keys;                              // single-key mode, as init_terminal set it
termios resume;                            // the mode in force when the job was stopped
volatile sig_atomic_t saved = 0;           // 1 once ori and keys hold the terminal's attributes
volatile sig_atomic_t stopped = 0;         // 1 while resume holds the mode to bring back
int inited = 0;                            // 1 once init_terminal has run
volatile sig_atomic_t on_screen = 0;       // 1 while the key screen is entered
volatile sig_atomic_t screen_stopped = 0;  // 1 while a stopped job left the key screen

constexpr char kEnterScreen[] = "\x1b[?1049h\x1b[?2004h";  // alternate screen, bracketed paste
constexpr char kLeaveScreen[] = "\x1b[?2004l\x1b[?1049l";

// write() only: these run in signal handlers too.
void send(const char* text, size_t size) {
    while (size > 0) {
        const ssize_t n = write(STDOUT_FILENO, text, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        size -= static_cast<size_t>(n);
    }
}
void send_leave() { send(kLeaveScreen, sizeof kLeaveScreen - 1); }
void send_enter() { send(kEnterScreen, sizeof kEnterScreen - 1); }

// The way back on every exit path: unread keys dropped (a paste's rest would run as a
// shell command), the shell's screen, then the saved attributes.
void restore() {
    if (on_screen != 0) send_leave();
    on_screen = 0;
    if (saved == 0) return;
    tcflush(STDIN_FILENO, TCIFLUSH);
    tcsetattr(STDIN_FILENO, TCSANOW, &ori);
}

// Signals that end the process: the terminal is restored before it dies. SIGPIPE comes
// from `synthterm | head`; SIGQUIT from Ctrl-\; SIGABRT, SIGSEGV, SIGBUS and SIGFPE from
// a fault, which then goes on to its core dump as before.
constexpr int kRestoreSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGPIPE,
                                   SIGABRT, SIGSEGV, SIGBUS, SIGFPE};

void install(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, nullptr);
}

// Restores the terminal, then dies by the same signal with its default action so the
// parent sees the true cause (a shell prints nothing, `$?` is 128 + signal).
void restore_and_die(int sig) {
    restore();
    install(sig, SIG_DFL);
    raise(sig);
}

// Whether this process may set the terminal: a background job that tried would be
// stopped by SIGTTOU.
bool in_foreground() { return tcgetpgrp(STDIN_FILENO) == getpgrp(); }

// Ctrl-Z: the shell gets its terminal back as it was, the job stops, and when it goes on
// the mode of the moment (single keys, or a line being typed) comes back.
void stop_job(int sig) {
    const int saved_errno = errno;
    if (saved != 0 && in_foreground() && tcgetattr(STDIN_FILENO, &resume) == 0) {
        stopped = 1;
        tcsetattr(STDIN_FILENO, TCSANOW, &ori);
    }
    if (on_screen != 0) {
        send_leave();
        on_screen = 0;
        screen_stopped = 1;
    }
    install(sig, SIG_DFL);
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, sig);
    sigprocmask(SIG_UNBLOCK, &mask, nullptr);
    raise(sig);  // stops here until SIGCONT
    install(sig, stop_job);
    errno = saved_errno;
}

// Going on after a stop (Ctrl-Z then fg, or kill -STOP then -CONT): a shell puts its own
// line mode back before it resumes a job, so the job's mode is applied again. A job
// resumed in the background gets it when `fg` sends SIGCONT again.
void resume_job(int) {
    const int saved_errno = errno;
    if (saved != 0 && in_foreground()) {
        tcsetattr(STDIN_FILENO, TCSANOW, stopped != 0 ? &resume : &keys);
        stopped = 0;
        if (screen_stopped != 0) {
            send_enter();
            on_screen = 1;
            screen_stopped = 0;
        }
    }
    errno = saved_errno;
}

struct Takeover {
    int sig;
    void (*handler)(int);
};
// A new size only cuts the pause short (the key loop redraws at once for it); the size
// itself is read when a screen is drawn.
void resized(int) {}
constexpr Takeover kJobSignals[] = {
    {SIGTSTP, stop_job}, {SIGCONT, resume_job}, {SIGWINCH, resized}};

// Only signals left at their default action are taken over: an ignored SIGHUP (nohup)
// or a handler the program installed first stays as it is.
void take_over(int sig, void (*handler)(int)) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) install(sig, handler);
}

void catch_signals() {
    for (int sig : kRestoreSignals) take_over(sig, restore_and_die);
    for (const Takeover& t : kJobSignals) take_over(t.sig, t.handler);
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
    if (tcgetattr(STDIN_FILENO, &ori) == 0 && tcgetattr(STDIN_FILENO, &keys) == 0) {
        keys.c_lflag &=
            ~static_cast<tcflag_t>(ICANON);  // keys without Enter; echo, VMIN, VTIME kept
        saved = 1;
        tcsetattr(STDIN_FILENO, TCSANOW, &keys);
        catch_signals();
    }
    atexit(tcatexit);
}

void tcatexit() { restore(); }

void enter_key_screen() {
    init_terminal();  // the way back is armed before the screen changes
    if (on_screen != 0 || !isatty(STDOUT_FILENO)) return;
    std::fflush(stdout);
    send_enter();
    on_screen = 1;
}

void leave_key_screen() {
    if (on_screen == 0) return;
    std::fflush(stdout);
    on_screen = 0;
    send_leave();
}

bool terminal_size(int* rows, int* columns) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
        return false;
    *rows = size.ws_row;
    *columns = size.ws_col;
    return true;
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
