// Runs a program with the given bytes on its standard input (then end of input) and
// collects its standard output and exit status.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
    int status = -1;     // exit status, or -1 when it did not exit normally
    std::string output;  // standard output
};

ProgramRun run_program(const std::vector<std::string>& argv, const std::string& input);
