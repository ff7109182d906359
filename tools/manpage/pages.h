// What the manual page of each program says besides its options.
#pragma once

#include <string>
#include <vector>

struct ManOption {
    std::string name;   // "--output"
    std::string value;  // "alsa|pulse|...", empty for a switch
    std::string help;
};

struct ManSection {
    std::string title;                    // "FILES"
    std::vector<std::string> paragraphs;  // plain text, one paragraph each
    std::vector<ManOption> items{};       // after the paragraphs, as OPTIONS lists them
};

struct ManPage {
    std::string program;
    std::string summary;                // the NAME line after "program \-"
    std::vector<std::string> synopsis;  // one usage form each, options included
    std::vector<std::string> description;
    std::vector<ManOption> options;    // the table --help prints
    std::vector<ManSection> sections;  // after OPTIONS
};

// The page of synthterm, synthdesk or synthrender; false for another name.
bool man_page(const std::string& program, ManPage* page);
