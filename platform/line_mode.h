// Line-by-line input for the span of a typed answer. synthterm reads single keys, with
// the terminal out of canonical mode; while a file name is typed the terminal goes back
// to canonical mode so Backspace and the other line-editing keys work, and the key
// loop's mode returns when the object goes out of scope. Input that is not a terminal
// (a pipe, a file) is left alone.
//
// Two keys end a line besides Enter, and arrive as bytes at its end: Escape (27) and
// Ctrl-D (4), so a dialogue can back out at once whatever was typed. (As the terminal's
// end of file, Ctrl-D after some text would hand that text over as if Enter had been
// pressed.) Neither ends the input: the key loop reads on.
#pragma once

#include <termios.h>
#include <unistd.h>

#include <cstdio>

class LineMode {
  public:
    explicit LineMode(FILE* in) : in_(in), fd_(fileno(in)) {
        if (fd_ < 0 || !isatty(fd_) || tcgetattr(fd_, &saved_) != 0) return;
        termios line = saved_;
        line.c_lflag |= ICANON | IEXTEN;  // IEXTEN: the second end-of-line byte counts
        line.c_cc[VEOL] = kEscape;        // delivered with the line, as Enter is
        line.c_cc[VEOL2] = kCtrlD;
        line.c_cc[VEOF] = _POSIX_VDISABLE;
        active_ = tcsetattr(fd_, TCSANOW, &line) == 0;
    }
    ~LineMode() {
        if (!active_) return;
        tcsetattr(fd_, TCSANOW, &saved_);
        // Ctrl-D on a terminal only ended the line being typed; the stream's end-of-file
        // flag would otherwise make every later read fail as if the input had ended.
        std::clearerr(in_);
    }
    LineMode(const LineMode&) = delete;
    LineMode& operator=(const LineMode&) = delete;

    // Drops what was typed but not read yet: after an Escape, the rest of a key's escape
    // sequence (an arrow key sends ESC [ A) must not reach the key loop as keys.
    void discard_typeahead() {
        if (active_) tcflush(fd_, TCIFLUSH);
    }

  private:
    static constexpr cc_t kEscape = 27;
    static constexpr cc_t kCtrlD = 4;
    FILE* in_;             // the stream the answer is read from
    int fd_;               // its descriptor
    termios saved_{};      // the attributes to put back
    bool active_ = false;  // true once canonical mode was set
};
