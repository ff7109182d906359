#include "console/state_files.h"

#include <cctype>

namespace {

constexpr int kEscape = 27;
constexpr int kCtrlD = 4;

// A byte that ends what is typed without a name: the user backs out.
bool backs_out(int c) { return c == kEscape || c == kCtrlD || c == EOF; }

}  // namespace

// Only Enter confirms a name: a line ended by Escape, Ctrl-D or the end of the input
// backs out, whatever was typed before.
NameRead read_file_name(FILE* in, std::string* name) {
    name->clear();
    int c = std::getc(in);
    while (c != '\n' && !backs_out(c) && std::isspace(c)) c = std::getc(in);
    if (c == EOF || c == kCtrlD) return NameRead::End;
    if (c == '\n') return NameRead::Empty;
    bool cut = false;
    for (; !backs_out(c) && !std::isspace(c); c = std::getc(in)) {
        if (name->size() < kMaxStateName)
            name->push_back(static_cast<char>(c));
        else
            cut = true;
    }
    if (c != '\n' && !backs_out(c)) {
        // The rest of the line after a blank: more words mean the name was cut there.
        for (c = std::getc(in); c == ' ' || c == '\t' || c == '\r'; c = std::getc(in)) {
        }
        if (c != '\n' && !backs_out(c)) {
            cut = true;
            c = skip_line(in);
        }
    }
    if (c == kEscape) return NameRead::Escape;
    if (c == kCtrlD || c == EOF) return NameRead::End;
    return cut ? NameRead::Cut : NameRead::Name;
}

int skip_line(FILE* in) {
    int c;
    do c = std::getc(in);
    while (c != '\n' && !backs_out(c));
    return c;
}
