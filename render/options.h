// Command line of synthrender, the offline renderer:
//   synthrender --kind OSC|TB303|TB808 [--desk] [--bpm N] [--set FIELD=VALUE]...
//               [--state FILE] [--save FILE] [--frames N] [--block BYTES] [--notices]
//               [--status] -o OUT.wav
//   synthrender --rack [--desk] [--bpm N] [--state KIND-ID=FILE]... [--stems DIR] [--master DB]
//               [--frames N] [--block BYTES] [--notices] [--status] -o OUT.wav
//   synthrender --song FILE.rack [--stems DIR] [--frames N | --bars N] [--block BYTES] [--notices]
//               [--status] -o OUT.wav
//   the first two forms with --midi FILE.mid [--rounds N]: the lines as a MIDI file (-o optional)
//   synthrender --help
// OUT.wav "-" is standard output. Every option has a row in kOptionHelp, which --help and
// the manual page print: a word without a row is refused before the parser looks at it.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace synthrender {

struct Options {
    std::string kind;                                       // OSC, TB303 or TB808
    bool rack = false;                                      // the five instruments, mixed
    bool desk = false;                                      // window generation instead of console
    int bpm = 133;                                          // tempo set before construction
    std::vector<std::pair<std::string, std::string>> sets;  // field writes, in order
    long frames = 44100;                                    // frames written to the WAV file
    bool frames_given = false;                              // --frames was on the command line
    int bars = 0;                     // --bars: bars of 16 steps instead of --frames
    int block = 65536;                // bytes per callback buffer
    bool notices = false;             // print "FRAME CODE TEXT" lines
    std::string out;                  // WAV file, "-" for standard output
    std::vector<std::string> states;  // records loaded before the sets (rack: KIND-ID=FILE)
    std::string save;                 // record saved after rendering
    std::string stems;                // rack: directory for one WAV per instrument
    bool status = false;              // print the status text after rendering
    std::string song;                 // a rack file: its program's rack, its records and tempo
    bool bpm_given = false;           // --bpm was on the command line
    std::string midi;                 // Standard MIDI File of the lines, or ""
    int rounds = 1;                   // pattern rounds in the MIDI file
    bool help = false;                // --help: print the usage and render nothing
    bool version = false;             // --version: print the version and render nothing
    int master_db = 0;                // rack: the mix at this master level (0: the sum as it is)
    bool master_given = false;
};

// One option as --help and the manual page show it.
struct OptionHelp {
    const char* name;   // "--kind"
    const char* value;  // placeholder of its value ("N", "OSC|TB303|TB808"); null for a switch
    const char* help;   // one sentence
};
extern const OptionHelp kOptionHelp[];
extern const int kOptionHelpCount;

// The two forms of the command line, after the program's name.
extern const char* const kUsageForms[3];

// "usage: synthrender ..." lines, a sentence on what it does, then one entry per option.
void print_help(FILE* out);

// Thrown for any bad input; main prints "synthrender: <what>" and exits with status 2.
struct UsageError {
    std::string what;
};

Options parse_options(int argc, char** argv);

// Strict number parsing: the whole text must be a number in range.
bool parse_int(const std::string& text, long min, long max, long* out);
bool parse_real(const std::string& text, float* out);

}  // namespace synthrender
