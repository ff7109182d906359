// Command line of synthrender, the offline renderer:
//   synthrender --kind OSC|TB303|TB808 [--desk] [--bpm N] [--set FIELD=VALUE]...
//               [--frames N] [--block BYTES] [--notices] -o OUT.wav
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace synthrender {

struct Options {
    std::string kind;                                       // OSC, TB303 or TB808
    bool desk = false;                                      // window generation instead of console
    int bpm = 133;                                          // tempo set before construction
    std::vector<std::pair<std::string, std::string>> sets;  // field writes, in order
    long frames = 44100;                                    // frames written to the WAV file
    int block = 65536;                                      // bytes per callback buffer
    bool notices = false;                                   // print "FRAME CODE TEXT" lines
    std::string out;                                        // WAV file
    std::string state;                                      // record loaded before the sets
    std::string save;                                       // record saved after rendering
    bool status = false;                                    // print the status text after rendering
};

// Thrown for any bad input; main prints "synthrender: <what>" and exits with status 2.
struct UsageError {
    std::string what;
};

Options parse_options(int argc, char** argv);

// Strict number parsing: the whole text must be a number in range.
bool parse_int(const std::string& text, long min, long max, long* out);
bool parse_real(const std::string& text, float* out);

}  // namespace synthrender
