#include "options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/transport/tempo.h"
#include "wav.h"

namespace synthrender {

bool parse_int(const std::string& text, long min, long max, long* out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    *out = v;
    return true;
}

// Accepts what strtof reads, "nan" and "inf" included: the renderer is also a tool for
// checking that no field value, however odd, breaks the sound.
bool parse_real(const std::string& text, float* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    if (*end != '\0') return false;
    *out = v;
    return true;
}

const OptionHelp kOptionHelp[] = {
    {"--kind", "OSC|TB303|TB808", "render one instrument of this kind"},
    {"--rack", nullptr,
     "render the five instruments of a program's rack, mixed as the sound output mixes them"},
    {"--song", "FILE.rack",
     "render a saved rack file: the rack of the program that saved it, with its"
     " records and tempo (mix, and --stems)"},
    {"--desk", nullptr,
     "use synthdesk's generation of the instruments (pattern banks, LFO, noise,"
     " waveform selectors) and rack instead of synthterm's"},
    {"--bpm", "N",
     "tempo in beats per minute, 20 .. 300, set before the instruments are built (default 133)"},
    {"--set", "FIELD=VALUE",
     "set a field of the instrument by its name, with indexes for arrays"
     " (Patterns[0][4]=1); given once per field, applied in order"},
    {"--state", "FILE",
     "load a saved .sta record before the --set options; with --rack, KIND-ID=FILE"
     " loads it into that instrument and may be given once per instrument"},
    {"--save", "FILE", "save the instrument's record after rendering"},
    {"--stems", "DIR",
     "with --rack or --song, also write one WAV file per instrument into DIR, named KIND-ID.wav"},
    {"--master", "DB",
     "with --rack or --song, mix at this master level in whole decibels, -40 to 6, as"
     " the programs play it (default 0: the sum as it is)"},
    {"--frames", "N",
     "frames to write (default 44100, one second; with --song, the song's whole length)"},
    {"--bars", "N", "with --rack or --song, N bars of 16 steps at the tempo instead of --frames"},
    {"--block", "BYTES", "bytes per fill callback (default 65536)"},
    {"--notices", nullptr, "print FRAME CODE TEXT for each step and pattern notice"},
    {"--status", nullptr, "print the instrument's status text after rendering"},
    {"-o", "OUT.wav", "the WAV file to write; - writes it to standard output"},
    {"--midi", "FILE.mid",
     "also (or, without -o, only) write the instruments' lines as a Standard MIDI File"},
    {"--rounds", "N", "pattern rounds in the MIDI file (default 1)"},
    {"--help", nullptr, "print this help and exit"},
    {"--version", nullptr, "print the version and exit"},
};
const int kOptionHelpCount = static_cast<int>(sizeof kOptionHelp / sizeof kOptionHelp[0]);

const char* const kUsageForms[3] = {"--kind OSC|TB303|TB808 [OPTIONS] -o OUT.wav",
                                    "--rack [OPTIONS] -o OUT.wav",
                                    "--song FILE.rack [OPTIONS] -o OUT.wav"};

namespace {

// `text` in lines of at most 80 columns, each indented by six spaces.
void print_wrapped(FILE* out, const std::string& text) {
    constexpr size_t kWidth = 80 - 6;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.size();
        if (end - start > kWidth) {
            end = text.rfind(' ', start + kWidth);
            if (end == std::string::npos || end <= start) end = start + kWidth;
        }
        std::fprintf(out, "      %s\n", text.substr(start, end - start).c_str());
        start = end < text.size() && text[end] == ' ' ? end + 1 : end;
    }
}

}  // namespace

void print_help(FILE* out) {
    std::fprintf(out, "usage: synthrender %s\n       synthrender %s\n       synthrender %s\n",
                 kUsageForms[0], kUsageForms[1], kUsageForms[2]);
    std::fputs(
        "Renders one instrument, or a program's whole rack, to a 16-bit stereo WAV file\n"
        "at 44100 frames per second, faster than real time.\n",
        out);
    for (int i = 0; i < kOptionHelpCount; ++i) {
        const OptionHelp& row = kOptionHelp[i];
        std::fprintf(out, "  %s%s%s\n", row.name, row.value != nullptr ? " " : "",
                     row.value != nullptr ? row.value : "");
        print_wrapped(out, row.help);
    }
}

namespace {

bool has_help_row(const std::string& word) {
    for (int i = 0; i < kOptionHelpCount; ++i) {
        if (word == kOptionHelp[i].name) return true;
    }
    return false;
}

const char* value_of(int argc, char** argv, int* i) {
    if (*i + 1 >= argc) throw UsageError{std::string("option ") + argv[*i] + " needs a value"};
    return argv[++*i];
}

long int_value(int argc, char** argv, int* i, long min, long max) {
    const std::string option = argv[*i];
    const std::string text = value_of(argc, argv, i);
    long v = 0;
    if (!parse_int(text, min, max, &v))
        throw UsageError{"bad value for " + option + ": '" + text + "'"};
    return v;
}

void check_bars(const Options& o) {
    if (o.bars == 0) return;
    if (o.frames_given) throw UsageError{"--bars or --frames, not both"};
    if (!o.rack && o.song.empty()) throw UsageError{"--bars: with --rack or --song"};
}

// A song is a whole rack with its own program, records and tempo.
void check_song(const Options& o) {
    if (o.rack || !o.kind.empty())
        throw UsageError{"--song renders a whole rack: no --kind or --rack"};
    if (o.desk)
        throw UsageError{"--song: the rack file says which program's rack it is; no --desk"};
    if (o.bpm_given) throw UsageError{"--song: the rack file holds its tempo; no --bpm"};
    if (!o.sets.empty() || !o.states.empty() || !o.save.empty())
        throw UsageError{
            "--song: the rack file holds every instrument's state; no --set, --state or --save"};
}

void check_instrument_choice(const Options& o) {
    check_bars(o);
    if (!o.song.empty()) return check_song(o);
    if (o.rack) {
        if (!o.kind.empty()) throw UsageError{"--kind and --rack exclude each other"};
        if (!o.sets.empty())
            throw UsageError{"--set takes one instrument: use --kind, or --state with --rack"};
        if (!o.save.empty()) throw UsageError{"--save takes one instrument: use --kind"};
        return;
    }
    if (o.kind.empty())
        throw UsageError{"--kind (OSC, TB303 or TB808), --rack or --song is required"};
    if (o.kind != "OSC" && o.kind != "TB303" && o.kind != "TB808")
        throw UsageError{"unknown kind '" + o.kind + "' (OSC, TB303 or TB808)"};
    if (o.states.size() > 1) throw UsageError{"--state is given once for one instrument"};
    if (!o.stems.empty()) throw UsageError{"--stems needs --rack"};
    if (o.master_given) throw UsageError{"--master needs --rack or --song"};
}

void check(const Options& o) {
    check_instrument_choice(o);
    if (o.out.empty() && o.midi.empty())
        throw UsageError{"-o OUT.wav (or --midi FILE.mid) is required"};
    // Standard output carries the WAV: text there would corrupt it.
    if (o.out == "-" && (o.notices || o.status))
        throw UsageError{"--notices and --status print on standard output: not with -o -"};
}

}  // namespace

Options parse_options(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (!has_help_row(a)) throw UsageError{"unknown option '" + a + "'"};
        if (a == "--help") {
            o.help = true;
            return o;
        }
        if (a == "--version") {
            o.version = true;
            return o;
        }
        if (a == "--kind") {
            o.kind = value_of(argc, argv, &i);
        } else if (a == "--rack") {
            o.rack = true;
        } else if (a == "--song") {
            o.song = value_of(argc, argv, &i);
        } else if (a == "--stems") {
            o.stems = value_of(argc, argv, &i);
        } else if (a == "--desk") {
            o.desk = true;
        } else if (a == "--bpm") {
            o.bpm =
                static_cast<int>(int_value(argc, argv, &i, synth::kTempoLow, synth::kTempoHigh));
            o.bpm_given = true;
        } else if (a == "--set") {
            const std::string s = value_of(argc, argv, &i);
            const auto eq = s.find('=');
            if (eq == std::string::npos || eq == 0)
                throw UsageError{"--set needs FIELD=VALUE, got '" + s + "'"};
            o.sets.emplace_back(s.substr(0, eq), s.substr(eq + 1));
        } else if (a == "--bars") {
            o.bars = static_cast<int>(int_value(argc, argv, &i, 1, 100000));
        } else if (a == "--frames") {
            o.frames = int_value(argc, argv, &i, 0, LONG_MAX);
            o.frames_given = true;
            if (o.frames > kMaxWavFrames)
                throw UsageError{"--frames: a WAV file holds at most " +
                                 std::to_string(kMaxWavFrames) + " frames (6.7 hours)"};
        } else if (a == "--master") {
            o.master_db = static_cast<int>(int_value(argc, argv, &i, -40, 6));
            o.master_given = true;
        } else if (a == "--block") {
            o.block = static_cast<int>(int_value(argc, argv, &i, 4, 1 << 24));
        } else if (a == "--notices") {
            o.notices = true;
        } else if (a == "-o") {
            o.out = value_of(argc, argv, &i);
        } else if (a == "--state") {
            o.states.emplace_back(value_of(argc, argv, &i));
        } else if (a == "--save") {
            o.save = value_of(argc, argv, &i);
        } else if (a == "--midi") {
            o.midi = value_of(argc, argv, &i);
        } else if (a == "--rounds") {
            o.rounds = static_cast<int>(int_value(argc, argv, &i, 1, 10000));
        } else if (a == "--status") {
            o.status = true;
        } else {
            throw UsageError{"unknown option '" + a + "'"};
        }
    }
    check(o);
    return o;
}

}  // namespace synthrender
