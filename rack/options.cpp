// The parser of the option table: words are matched against the rows, never against
// option names written here.
#include "rack/options.h"

#include <cstdlib>
#include <cstring>

#ifndef SYNTH_VERSION
// Used only when the build does not define SYNTH_VERSION; a definition from the build has to be a
// string, since print_version formats it with %s.
#define SYNTH_VERSION "unknown"
#endif

namespace options {

namespace {

const Row* find_row(const std::string& name) {
    for (int i = 0; i < kRowCount; ++i) {
        if (name == kRows[i].name) return &kRows[i];
    }
    return nullptr;
}

// One option word (and the next word when it holds the value). Returns the error text,
// empty when the option was applied; `next` moves past the words used.
std::string take_option(int argc, const char* const* argv, int& next, Options& options) {
    const std::string word = argv[next++];
    // For "--driver=2" eq is 8 and the name is "--driver"; without "=" eq is npos and substr keeps
    // the whole word.
    const size_t eq = word.find('=');
    const std::string name = word.substr(0, eq);
    const Row* row = find_row(name);
    if (row == nullptr || word.compare(0, 2, "--") != 0) return "unknown option '" + name + "'";
    std::string value;
    if (row->value == nullptr) {
        if (eq != std::string::npos) return "option " + name + " takes no value";
    } else if (eq != std::string::npos) {
        // Only the first "=" splits the word, so "--record=a=b.wav" gives the value "a=b.wav".
        value = word.substr(eq + 1);
    } else if (next < argc) {
        // The next word is taken whatever it looks like: "--record --link" records into a file
        // named "--link".
        value = argv[next++];
    } else {
        return "option " + name + " needs a value: " + name + " " + row->value;
    }
    // A row without a value must return true here, because the error text appends row->value,
    // which is null for it.
    if (!row->apply(options, value.c_str())) {
        return "bad value '" + value + "' for " + name + " " + row->value;
    }
    return "";
}

}  // namespace

Parsed parse(int argc, const char* const* argv) {
    Parsed parsed;
    // The loop has no increment: take_option moves `next` by one or two words. The first error
    // ends it, leaving the options read so far applied.
    for (int next = 1; next < argc && parsed.error.empty();) {
        if (argv[next][0] != '-') {
            parsed.error = std::string("unexpected argument '") + argv[next] + "'";
            break;
        }
        parsed.error = take_option(argc, argv, next, parsed.options);
    }
    return parsed;
}

std::string usage_line(const char* program) {
    std::string line = std::string("usage: ") + program;
    for (int i = 0; i < kRowCount; ++i) {
        line += std::string(" [") + kRows[i].name;
        if (kRows[i].value != nullptr) line += std::string(" ") + kRows[i].value;
        line += "]";
    }
    return line + "\n";
}

void print_help(FILE* out, const char* program) {
    std::fputs(usage_line(program).c_str(), out);
    std::fputs("Without options the output and the driver are chosen in two console menus.\n", out);
    for (int i = 0; i < kRowCount; ++i) {
        const Row& r = kRows[i];
        // Null must not reach %s, so a row without a value prints two empty strings instead.
        std::fprintf(out, "  %s%s%s\n      %s\n", r.name, r.value != nullptr ? " " : "",
                     r.value != nullptr ? r.value : "", r.help);
    }
}

void print_version(FILE* out, const char* program) {
    std::fprintf(out, "%s (synthrack) %s\n", program, SYNTH_VERSION);
}

Options options_or_exit(const char* program, int argc, char** argv) {
    const Parsed parsed = parse(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", program, parsed.error.c_str(),
                     usage_line(program).c_str());
        std::exit(2);
    }
    if (parsed.options.page != nullptr) {
        parsed.options.page(stdout, program);
        std::fflush(stdout);
        std::exit(0);
    }
    return parsed.options;
}

}  // namespace options
