// Terminal input on a pseudo-terminal: a child process reads with kbhit and getch
// while the test types on the master side and watches the terminal's attributes.
#include "platform/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

namespace {

class Terminal : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
        ASSERT_EQ(pipe(report_), 0);
        tcgetattr(slave_, &before_);
    }
    void TearDown() override {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        close(master_);
        close(slave_);
        close(report_[0]);
        close(report_[1]);
    }

    // Runs `body` in a child whose standard input is the terminal; what it prints on
    // standard output comes back through report().
    template <typename Body>
    void start(Body body) {
        fflush(stdout);
        child_ = fork();
        ASSERT_GE(child_, 0);
        if (child_ == 0) {
            dup2(slave_, 0);
            dup2(report_[1], 1);
            body();
            fflush(stdout);
            exit(0);
        }
        close(report_[1]);
        report_[1] = -1;
    }

    void type(const std::string& keys) {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Reads the child's report until the child closes it.
    std::string report() {
        std::string text;
        char buf[256];
        for (ssize_t n; (n = read(report_[0], buf, sizeof buf)) > 0;)
            text.append(buf, static_cast<size_t>(n));
        return text;
    }

    int wait_child() {
        int status = 0;
        waitpid(child_, &status, 0);
        child_ = -1;
        return status;
    }

    // What the terminal shows (echo), collected for up to `seconds`.
    std::string screen(const std::string& wanted, double seconds = 5.0) {
        std::string text;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        fcntl(master_, F_SETFL, O_NONBLOCK);
        while (text.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < end) {
            char buf[256];
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n > 0)
                text.append(buf, static_cast<size_t>(n));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return text;
    }

    bool canonical() {
        termios t{};
        tcgetattr(slave_, &t);
        return (t.c_lflag & ICANON) != 0;
    }

    int master_ = -1, slave_ = -1;
    int report_[2] = {-1, -1};
    pid_t child_ = -1;
    termios before_{};
};

TEST_F(Terminal, KeyWithoutEnterIsEchoedAndTheTerminalRestoredAtExit) {
    ASSERT_TRUE(canonical());
    start([] {
        const int c = getch();
        termios t{};
        tcgetattr(0, &t);
        printf("%d icanon=%d echo=%d\n", c, (t.c_lflag & ICANON) != 0, (t.c_lflag & ECHO) != 0);
    });
    type("k");
    EXPECT_EQ(report(), "107 icanon=0 echo=1\n");
    EXPECT_NE(screen("k").find('k'), std::string::npos);
    const int status = wait_child();
    EXPECT_TRUE(WIFEXITED(status));
    termios after{};
    tcgetattr(slave_, &after);
    EXPECT_EQ(after.c_lflag, before_.c_lflag);
    EXPECT_EQ(after.c_cc[VMIN], before_.c_cc[VMIN]);
    EXPECT_EQ(after.c_cc[VTIME], before_.c_cc[VTIME]);
}

TEST_F(Terminal, KbhitAndGetchSeeEveryByteOfAnEscapeSequence) {
    start([] {
        printf("idle=%d\n", kbhit());
        fflush(stdout);
        while (kbhit() == 0) {  // the test types now
        }
        std::string seen;
        while (kbhit() == 1) seen += std::to_string(getch()) + " ";
        printf("%s\n", seen.c_str());
    });
    char first[8] = {};
    ASSERT_GT(read(report_[0], first, 7), 0);
    EXPECT_STREQ(first, "idle=0\n");
    type("\x1b[Ab");  // Up, then b: typed before kbhit looks, all in one go
    EXPECT_EQ(report(), "27 91 65 98 \n");
    wait_child();
}

TEST_F(Terminal, EndOfInputGivesMinusOne) {
    start([] {
        const int fd = open("/dev/null", O_RDONLY);
        dup2(fd, 0);
        printf("%d %d\n", getch(), getch());
    });
    EXPECT_EQ(report(), "-1 -1\n");
    wait_child();
}

struct SignalCase {
    int sig;
    const char* name;
};

TEST_F(Terminal, DeathBySignalRestoresTheTerminalAndKeepsTheCause) {
    for (const SignalCase c :
         {SignalCase{SIGINT, "INT"}, SignalCase{SIGTERM, "TERM"}, SignalCase{SIGHUP, "HUP"},
          SignalCase{SIGQUIT, "QUIT"}, SignalCase{SIGPIPE, "PIPE"}}) {
        ASSERT_EQ(pipe(report_), 0);
        start([] {
            kbhit();  // sets the terminal up
            printf("ready\n");
            fflush(stdout);
            getch();  // waits for ever
        });
        char ready[7] = {};
        ASSERT_EQ(read(report_[0], ready, 6), 6);
        close(report_[0]);
        report_[0] = -1;
        EXPECT_FALSE(canonical()) << c.name;
        kill(child_, c.sig);
        const int status = wait_child();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << c.name;
        EXPECT_TRUE(canonical()) << c.name;
    }
}

// A shell puts its own line mode back while a job is stopped; the job's single-key mode
// returns when it goes on. The child is the session leader on the terminal, so it is in
// the foreground as a job after `fg` is.
TEST_F(Terminal, SingleKeyModeReturnsAfterAStop) {
    start([] {
        setsid();
        ioctl(0, TIOCSCTTY, 0);
        kbhit();
        printf("ready\n");
        fflush(stdout);
        for (;;) pause();
    });
    char ready[7] = {};
    ASSERT_EQ(read(report_[0], ready, 6), 6);
    ASSERT_FALSE(canonical());
    kill(child_, SIGSTOP);
    int status = 0;
    waitpid(child_, &status, WUNTRACED);
    ASSERT_TRUE(WIFSTOPPED(status));
    tcsetattr(slave_, TCSANOW, &before_);  // what the shell does
    kill(child_, SIGCONT);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (canonical() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(canonical());
}

}  // namespace
