#include "console/state_files.h"

#include <cctype>

namespace {

constexpr int kEscape = 27;

}  // namespace

NameRead read_file_name(FILE* in, std::string* name) {
    name->clear();
    int c = std::getc(in);
    while (c != '\n' && c != EOF && c != kEscape && std::isspace(c)) c = std::getc(in);
    if (c == EOF) return NameRead::End;
    if (c == '\n') return NameRead::Empty;
    bool cut = false;
    for (; c != EOF && c != kEscape && !std::isspace(c); c = std::getc(in)) {
        if (name->size() < kMaxStateName) name->push_back(static_cast<char>(c));
        else cut = true;
    }
    if (c == kEscape) return NameRead::Escape;
    if (c != '\n' && c != EOF) {
        // The rest of the line after a blank: more words mean the name was cut there.
        for (c = std::getc(in); c == ' ' || c == '\t' || c == '\r'; c = std::getc(in)) {
        }
        if (c != '\n' && c != EOF) {
            if (c == kEscape || skip_line(in) == kEscape) return NameRead::Escape;
            cut = true;
        }
    }
    return cut ? NameRead::Cut : NameRead::Name;
}

int skip_line(FILE* in) {
    int c;
    do c = std::getc(in);
    while (c != '\n' && c != EOF && c != kEscape);
    return c;
}
