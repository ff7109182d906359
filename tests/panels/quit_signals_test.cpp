// SIGINT, SIGTERM and SIGHUP: at start-up each ends the program by its own default action;
// in the main loop the first one ends the loop and a second the program; a signal
// ignored from the start (nohup) stays ignored. And std::bad_alloc out of the program's
// body: one line and status 1, no abort.
#include "gui/shell/quit_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <new>

#include "gui/shell/memory_guard.h"

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

TEST(QuitSignalsDeathTest, AtStartUpEachEndsTheProgramAtOnce) {
    for (int sig : kSignals) {
        EXPECT_EXIT(
            {
                quit_at_once_on_signals();
                raise(sig);
                std::exit(0);
            },
            ::testing::KilledBySignal(sig), "")
            << sig;
    }
}

TEST(QuitSignalsDeathTest, InTheMainLoopTheFirstEndsTheLoopASecondTheProgram) {
    for (int sig : kSignals) {
        EXPECT_EXIT(
            {
                quit_at_once_on_signals();
                quit_loop_on_signals();
                raise(sig);
                if (!quit_signalled()) std::exit(3);
                raise(sig);
                std::exit(0);
            },
            ::testing::KilledBySignal(sig), "")
            << sig;
    }
}

TEST(QuitSignalsDeathTest, ASignalIgnoredFromTheStartStaysIgnored) {
    EXPECT_EXIT(
        {
            signal(SIGHUP, SIG_IGN);
            quit_at_once_on_signals();
            raise(SIGHUP);
            quit_loop_on_signals();
            raise(SIGHUP);
            std::exit(quit_signalled() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(MemoryGuard, BadAllocGivesOneLineAndStatusOne) {
    ::testing::internal::CaptureStderr();
    const int status = run_or_report_no_memory(
        "synthdesk", [](int, char**) -> int { throw std::bad_alloc(); }, 0, nullptr);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(said.rfind("synthdesk: out of memory", 0), 0u) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_EQ(run_or_report_no_memory(
                  "synthdesk", [](int argc, char**) { return argc; }, 7, nullptr),
              7);
}

}  // namespace
