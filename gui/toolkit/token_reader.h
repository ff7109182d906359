// Whitespace-separated tokens of a text file, for the layout and archive readers.
// A token longer than the limit is cut to it and the rest of that token is skipped, so a
// long word never overruns a buffer nor turns into several tokens. One token can be
// pushed back to be read again.
#pragma once

#include <cstdio>
#include <string>

class TokenReader {
  public:
    TokenReader(FILE* file, size_t limit) : file_(file), limit_(limit) {}

    // The next token into out; false at the physical end of the file.
    bool next(std::string& out);
    // The next token as a decimal integer (optional sign) within +-range. On a token
    // that is not one, false with the token pushed back; false at the end of the file.
    bool next_int(int& out, long range);
    void push_back(const std::string& token);  // next() returns it again
    bool at_end() const { return ended_; }     // the file ended (nothing pushed back)

  private:
    FILE* file_;
    size_t limit_;
    std::string pending_;
    bool has_pending_ = false;
    bool ended_ = false;
};

// True when text is a whole decimal integer (optional sign) within +-range.
bool parse_int(const std::string& text, long range, int& out);
