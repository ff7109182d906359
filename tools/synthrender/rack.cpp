// The whole rack, as the programs build and mix it. Compiled once per generation
// (SYNTH_DESK 0 and 1): the console generation is synthterm's rack, the desk one
// synthdesk's.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "instrument_setup.h"
#include "mixdown.h"
#include "render.h"

namespace SYNTH_NS {

namespace {

struct Slot {
    const char* kind;
    int channel;  // the channel its stream plays on: the mixing thread's order
};

// In construction order, which gives the ids 0 to 4 and, through the C generator each
// TB303 draws its default notes from, the bass lines' notes.
#if SYNTH_DESK
// synthdesk's panels from the top of the window: drums, bass line, OSC, bass line, drums.
constexpr Slot kRack[] = {{"TB808", 2}, {"TB303", 0}, {"OSC", 4}, {"TB303", 1}, {"TB808", 3}};
#else
constexpr Slot kRack[] = {{"TB303", 0}, {"TB303", 1}, {"TB808", 2}, {"TB808", 3}, {"OSC", 4}};
#endif
constexpr int kSlots = sizeof kRack / sizeof kRack[0];

std::string label(const INSTRUMENT& instrument) {
    return std::string(instrument.kind_name) + "-" + std::to_string(instrument.id);
}

std::string labels(const std::vector<std::unique_ptr<INSTRUMENT>>& rack) {
    std::string all;
    for (const auto& instrument : rack) all += (all.empty() ? "" : ", ") + label(*instrument);
    return all;
}

// --state KIND-ID=FILE loads FILE into the instrument of that kind and id.
void load_state_option(const std::vector<std::unique_ptr<INSTRUMENT>>& rack,
                       const std::string& text) {
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq + 1 == text.size())
        throw synthrender::UsageError{"--state with --rack needs KIND-ID=FILE, got '" + text + "'"};
    const std::string name = text.substr(0, eq);
    for (const auto& instrument : rack)
        if (label(*instrument) == name) return load_record(*instrument, text.substr(eq + 1));
    throw synthrender::UsageError{"no instrument '" + name + "' in the rack (" + labels(rack) +
                                  ")"};
}

std::vector<std::string> stem_paths(const std::string& dir, const std::vector<INSTRUMENT*>& order) {
    std::vector<std::string> paths;
    if (dir.empty()) return paths;
    if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST)
        throw synthrender::RunError{"cannot make directory '" + dir + "': " + std::strerror(errno)};
    for (const INSTRUMENT* instrument : order)
        paths.push_back(dir + "/" + label(*instrument) + ".wav");
    return paths;
}

}  // namespace

int render_rack(const synthrender::Options& options) {
    BPM = options.bpm;
    std::vector<std::unique_ptr<INSTRUMENT>> rack;
    for (const Slot& slot : kRack) rack.push_back(make_instrument(slot.kind));
    for (const std::string& text : options.states) load_state_option(rack, text);

    std::vector<INSTRUMENT*> by_channel(kSlots);
    for (int i = 0; i < kSlots; ++i)
        by_channel[static_cast<size_t>(kRack[i].channel)] = rack[static_cast<size_t>(i)].get();
    write_midi(options, by_channel);
    play(options, by_channel, stem_paths(options.stems, by_channel));
    if (options.status)
        for (const auto& instrument : rack) instrument->affiche();
    std::fflush(stdout);
    return 0;
}

}  // namespace SYNTH_NS
