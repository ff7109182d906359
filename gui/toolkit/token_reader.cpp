// Token reading shared by the layout and archive readers.
#include "token_reader.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

bool TokenReader::next(std::string& out) {
    if (has_pending_) {
        has_pending_ = false;
        out = pending_;
        return true;
    }
    out.clear();
    int c;
    while ((c = std::fgetc(file_)) != EOF && std::isspace(c)) {
    }
    if (c == EOF) {
        ended_ = true;
        return false;
    }
    // Reads on past the limit so the excess is consumed, along with the one whitespace byte that
    // ends the token. A token ended by the end of the file still returns true; ended_ is set by
    // the following call.
    for (; c != EOF && !std::isspace(c); c = std::fgetc(file_))
        if (out.size() < limit_) out.push_back(static_cast<char>(c));
    return true;
}

bool TokenReader::next_int(int& out, long range) {
    std::string token;
    if (!next(token)) return false;
    if (parse_int(token, range, out)) return true;
    push_back(token);
    return false;
}

void TokenReader::push_back(const std::string& token) {
    // There is a single slot: a second push before next() replaces the first.
    pending_ = token;
    has_pending_ = true;
}

bool parse_int(const std::string& text, long range, int& out) {
    if (text.empty()) return false;
    size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (i == text.size()) return false;
    // Checked before strtol, which would skip leading blanks and stop quietly at trailing text
    // such as the "x" in "12x".
    for (size_t k = i; k < text.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(text[k]))) return false;
    errno = 0;
    const long v = std::strtol(text.c_str(), nullptr, 10);
    // ERANGE catches values too big for long; range must itself fit an int for the cast below to
    // keep the value. On failure out is untouched.
    if (errno == ERANGE || v > range || v < -range) return false;
    out = static_cast<int>(v);
    return true;
}
