// manpage PROGRAM: the manual page of synthterm, synthdesk or synthrender on standard
// output, in troff (man macros).
#include <cstdio>
#include <string>

#include "pages.h"
#include "roff.h"

#ifndef SYNTH_VERSION
#define SYNTH_VERSION "unknown"
#endif

namespace {

// Prints the manual page of one program in troff. main asks man_page to fill a ManPage for the
// name given, and write sends its parts out in a fixed order: title, name, synopsis, description,
// options, further sections. Running text goes through roff on the way, while program names and
// section titles are printed as they are.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return s;
}

void paragraphs(const std::vector<std::string>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        // The section heading already starts the first paragraph.
        if (i > 0) std::printf(".PP\n");
        std::printf("%s\n", roff(list[i]).c_str());
    }
}

void items(const std::vector<ManOption>& list) {
    for (const ManOption& o : list) {
        std::printf(".TP\n\\fB%s\\fR", roff(o.name).c_str());
        if (!o.value.empty()) std::printf(" \\fI%s\\fR", roff(o.value).c_str());
        std::printf("\n%s.\n", roff(o.help).c_str());
    }
}

void options_section(const std::vector<ManOption>& list) {
    std::printf(".SH OPTIONS\n");
    items(list);
}

void write(const ManPage& page) {
    std::printf(".TH %s 1 \"\" \"synthrack %s\" \"User Commands\"\n", upper(page.program).c_str(),
                SYNTH_VERSION);
    std::printf(".nh\n.ad l\n");  // options and file names are not to be split or spread
    std::printf(".SH NAME\n%s \\- %s\n", page.program.c_str(), roff(page.summary).c_str());
    std::printf(".SH SYNOPSIS\n");
    for (size_t i = 0; i < page.synopsis.size(); ++i) {
        if (i > 0) std::printf(".br\n");
        std::printf("\\fB%s\\fR %s\n", page.program.c_str(), roff(page.synopsis[i]).c_str());
    }
    std::printf(".SH DESCRIPTION\n");
    paragraphs(page.description);
    options_section(page.options);
    for (const ManSection& s : page.sections) {
        std::printf(".SH \"%s\"\n", s.title.c_str());
        paragraphs(s.paragraphs);
        items(s.items);
    }
}

}  // namespace

int main(int argc, char** argv) {
    ManPage page;
    // The count is checked first, so argv[1] is read only when it is there.
    if (argc != 2 || !man_page(argv[1], &page)) {
        std::fprintf(stderr, "usage: manpage synthterm|synthdesk|synthrender\n");
        return 2;
    }
    write(page);
    return 0;
}
