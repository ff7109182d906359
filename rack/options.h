// The command line of both programs: one table of options (rack/option_table.cpp),
// one row per option, read by one parser. A new option is a new row (and, when it
// carries a choice, a new field of Options); the parser does not change.
//
//   synthterm [--output alsa|pulse|oss|nosound|jack] [--driver N] [--jack-name NAME]
//             [--no-connect] [--jack-transport] [--link] [--link-latency FRAMES|auto] [--restore]
//             [--record FILE.wav] [--help]
//             [--help-midi] [--version]
//
// Values follow their option as the next word or after "=" ("--driver 2", "--driver=2").
// A later occurrence of an option overrides an earlier one.
#pragma once

#include <cstdio>
#include <string>

namespace options {

// What the command line asks for. Anything left unset is asked in the console menus.
struct Options {
    std::string output;  // --output: an output name ("alsa", ...); empty: the output menu asks
    int driver = 0;      // --driver: 1 for the first driver listed; 0: the driver menu asks
    std::string jack_name = "synthrack";  // --jack-name: the JACK client's name
    bool jack_connect = true;             // --no-connect: master pair left unconnected
    bool jack_transport = false;          // --jack-transport: follow JACK transport, not MIDI clock
    bool link = false;                    // --link: join the Ableton Link session from the start
    int link_latency =
        -1;  // --link-latency: frames from a block to its sound, for Link; -1 (auto): JACK's
    std::string record;      // --record: a new WAV file that records the mix from the start
    bool midi_help = false;  // --help-midi: the program prints its MIDI tables and exits (status 0)
    bool restore = false;    // --restore: the rack an earlier run kept is restored without asking
    // --help, --version: a page printed on standard output instead of running; then status 0.
    void (*page)(FILE* out, const char* program) = nullptr;
};

// One option. `value` is the placeholder shown in the usage ("N", "alsa|pulse"), null for
// an option without value; a placeholder with "|" lists the only values accepted.
// `apply` records the option in Options and returns false for a value it refuses.
struct Row {
    const char* name;  // "--output"
    const char* value;
    const char* help;  // one line for --help
    bool (*apply)(Options& options, const char* value);
};

extern const Row kRows[];  // the options of both programs
extern const int kRowCount;

// The command line read against the table; `error` is empty when every word was good.
struct Parsed {
    Options options;
    std::string error;  // "unknown option '--x'", "bad value 'y' for --output", ...
};
Parsed parse(int argc, const char* const* argv);

// "usage: PROGRAM [--output alsa|...] [--driver N] ..." with its newline.
std::string usage_line(const char* program);
void print_help(FILE* out, const char* program);     // usage and one line per option
void print_version(FILE* out, const char* program);  // "PROGRAM (synthrack) VERSION"

// The program's options. A page (--help, --version) is printed and the process ends with
// status 0; a bad command line prints "PROGRAM: <error>" and the usage line on standard
// error and ends it with status 2.
Options options_or_exit(const char* program, int argc, char** argv);

}  // namespace options
