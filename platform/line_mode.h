// Line-by-line input for the span of a typed answer. synthterm reads single keys, with
// the terminal out of canonical mode; while a file name is typed the terminal goes back
// to canonical mode so Backspace and the other line-editing keys work, and the key
// loop's mode returns when the object goes out of scope. Input that is not a terminal
// (a pipe, a file) is left alone.
#pragma once

#include <termios.h>
#include <unistd.h>

#include <cstdio>

class LineMode {
public:
    explicit LineMode(FILE* in) : fd_(fileno(in)) {
        if (fd_ < 0 || !isatty(fd_) || tcgetattr(fd_, &saved_) != 0) return;
        termios line = saved_;
        line.c_lflag |= ICANON;
        active_ = tcsetattr(fd_, TCSANOW, &line) == 0;
    }
    ~LineMode() {
        if (active_) tcsetattr(fd_, TCSANOW, &saved_);
    }
    LineMode(const LineMode&) = delete;
    LineMode& operator=(const LineMode&) = delete;

private:
    int fd_;               // descriptor of the input stream
    termios saved_{};      // the attributes to put back
    bool active_ = false;  // true once canonical mode was set
};
