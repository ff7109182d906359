#include "gui/shell/quit_signals.h"

#include <csignal>

#include "gui/shell/event_wait.h"
#include "platform/terminal.h"

namespace {

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};
bool taken[sizeof kQuitSignals / sizeof kQuitSignals[0]] = {};  // not ignored at start
volatile sig_atomic_t signalled = 0;

void install(int sig, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(sig, &action, nullptr);
}

// Start-up: the terminal back (the audio menus may have changed it), then the default
// action of the signal, which ends the process.
void end_now(int sig) {
    tcatexit();
    install(sig, SIG_DFL, 0);
    raise(sig);
}

// The main loop: a flag it looks at after every wait, and the wait cut short. A
// second signal, while the loop is still closing, ends the process as at start-up.
void end_loop(int sig) {
    if (signalled != 0) end_now(sig);
    signalled = 1;
    wake_main_loop();
}

}  // namespace

void quit_at_once_on_signals() {
    for (size_t i = 0; i < sizeof kQuitSignals / sizeof kQuitSignals[0]; ++i) {
        struct sigaction old {};
        taken[i] = sigaction(kQuitSignals[i], nullptr, &old) == 0 && old.sa_handler != SIG_IGN;
        if (taken[i]) install(kQuitSignals[i], end_now, 0);
    }
}

void quit_loop_on_signals() {
    for (size_t i = 0; i < sizeof kQuitSignals / sizeof kQuitSignals[0]; ++i)
        if (taken[i]) install(kQuitSignals[i], end_loop, 0);
}

bool quit_signalled() { return signalled != 0; }
