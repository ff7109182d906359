// The options of synthterm and synthdesk, one row each.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "rack/options.h"

namespace options {

namespace {

constexpr long kMaxDriver = 999;  // a driver number no output reaches
constexpr size_t kMaxJackName = 63;
constexpr long kMaxLinkLatency = 1'920'000;

// True when `value` is one of the "|"-separated words of `choices`.
bool one_of(const char* value, const char* choices) {
    const size_t n = std::strlen(value);
    for (const char* c = choices; *c != '\0';) {
        const char* end = std::strchr(c, '|');
        const size_t len = end != nullptr ? static_cast<size_t>(end - c) : std::strlen(c);
        if (n > 0 && len == n && std::strncmp(c, value, n) == 0) return true;
        c += end != nullptr ? len + 1 : len;
    }
    return false;
}

constexpr const char* kOutputs = "alsa|pulse|oss|nosound|jack";

bool set_output(Options& o, const char* value) {
    if (!one_of(value, kOutputs)) return false;
    o.output = value;
    return true;
}

// Decimal digits only: "2", not "+2", " 2" or "0x2".
bool set_driver(Options& o, const char* value) {
    if (*value < '0' || *value > '9') return false;
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    if (errno != 0 || *end != '\0' || n < 1 || n > kMaxDriver) return false;
    o.driver = static_cast<int>(n);
    return true;
}

// A JACK client name: libjack refuses empty names and those longer than its limit (64).
bool set_jack_name(Options& o, const char* value) {
    const size_t n = std::strlen(value);
    if (n == 0 || n > kMaxJackName || std::strchr(value, ':') != nullptr) return false;
    o.jack_name = value;
    return true;
}

// An option without value that sets one switch of Options.
template <bool Options::*Field, bool Value>
bool set_switch(Options& o, const char*) {
    o.*Field = Value;
    return true;
}

// Frames from 0 to ten seconds at 192 kHz, or "auto".
bool set_link_latency(Options& o, const char* value) {
    if (std::strcmp(value, "auto") == 0) {
        o.link_latency = -1;
        return true;
    }
    if (*value < '0' || *value > '9') return false;
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    if (errno != 0 || *end != '\0' || n > kMaxLinkLatency) return false;
    o.link_latency = static_cast<int>(n);
    return true;
}

// A WAV file to record the mix into from the start; it must not exist yet.
bool set_record(Options& o, const char* value) {
    if (*value == '\0') return false;
    o.record = value;
    return true;
}

bool show_help(Options& o, const char*) {
    o.page = print_help;
    return true;
}

bool show_version(Options& o, const char*) {
    o.page = print_version;
    return true;
}

}  // namespace

const Row kRows[] = {
    {"--output", kOutputs, "play through this output; the output and driver menus are skipped",
     set_output},
    {"--driver", "N",
     "play through driver N of the output's list (1: the system's default);"
     " the driver menu is skipped",
     set_driver},
    {"--jack-name", "NAME",
     "name of the JACK client (default synthrack); its ports are NAME:master_L, ...",
     set_jack_name},
    {"--no-connect", nullptr,
     "under JACK, leave master_L/R unconnected instead of joining the system playback",
     set_switch<&Options::jack_connect, false>},
    {"--jack-transport", nullptr,
     "under JACK, place the steps on the transport's position instead of following MIDI clock;"
     " silent until the transport rolls",
     set_switch<&Options::jack_transport, true>},
    {"--link", nullptr,
     "join the Ableton Link session on the local network: shared tempo, beat and start/stop"
     " (the = key joins and leaves while playing)",
     set_switch<&Options::link, true>},
    {"--link-latency", "FRAMES|auto",
     "in a Link session, place the beats for FRAMES frames of output latency;"
     " auto (default): what JACK reports for the connected ports",
     set_link_latency},
    {"--restore", nullptr, "restore the unsaved rack an earlier run kept, without asking",
     set_switch<&Options::restore, true>},
    {"--record", "FILE.wav",
     "record what is heard into FILE.wav (a new file) from the start; F9 stops it", set_record},
    {"--help", nullptr, "print this help and exit", show_help},
    {"--help-midi", nullptr,
     "print the MIDI channels, CC tables, Program Change, notes and clock, and exit",
     set_switch<&Options::midi_help, true>},
    {"--version", nullptr, "print the version and exit", show_version},
};
const int kRowCount = static_cast<int>(std::size(kRows));

}  // namespace options
