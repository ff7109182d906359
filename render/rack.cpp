// The whole rack, as the programs build and mix it. Compiled once per generation
// (SYNTH_DESK 0 and 1): the console generation is synthterm's rack, the desk one
// synthdesk's.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "engine/compose/automation_player.h"
#include "engine/transport/tempo.h"
#include "instrument_setup.h"
#include "mixdown.h"
#include "render.h"
#include "sound/master_level.h"
#include "storage/rack_file.h"
#include "wav.h"

namespace SYNTH_NS {

namespace {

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

// --song FILE: every instrument and the tempo from a rack file of this generation's
// program, refused whole if anything in it is wrong.
void load_song(const std::vector<std::unique_ptr<INSTRUMENT>>& rack, const std::string& path) {
    std::vector<INSTRUMENT*> list;
    for (const auto& instrument : rack) list.push_back(instrument.get());
    const std::string why = load_rack(path, list);
    if (!why.empty()) throw synthrender::UsageError{why};
    // A song renders from its first bar: every pattern from its first step, wherever the
    // steps stood when the rack was saved.
    for (INSTRUMENT* instrument : list) {
        instrument->Step = 0;
        instrument->Step_Sample = 0;
#if SYNTH_DESK
        instrument->set_bar_step(0);
#endif
    }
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

// Frames of `bars` bars at the tempo loaded: 16 steps each, a step lasting the whole
// frames the step clock gives it.
long bar_frames(int bars) {
    const long step = static_cast<long>(synth::note_duration(Frequency, BPM.get())) + 1;
    const long frames = static_cast<long>(bars) * synth::kStepsPerBar * step;
    if (frames > synthrender::kMaxWavFrames)
        throw synthrender::UsageError{"--bars: " + std::to_string(bars) +
                                      " bars are longer than a WAV file holds"};
    return frames;
}

// A song's whole length: until every pattern is back at its first step on a bar line
// (one bar for a rack of 16-step patterns; a 12-step one against 16 takes three).
int song_bars(const std::vector<std::unique_ptr<INSTRUMENT>>& rack) {
    long steps = synth::kStepsPerBar;
    for (const auto& i : rack)
        steps = std::lcm(steps, static_cast<long>(std::clamp(i->Pattern_Size.get(), 1, 255)));
    return static_cast<int>(steps / synth::kStepsPerBar);
}

}  // namespace

int render_rack(const synthrender::Options& given) {
    synthrender::Options options = given;
    BPM = options.bpm;
    std::vector<std::unique_ptr<INSTRUMENT>> rack;
    for (const char* kind : kRack.kinds) rack.push_back(make_instrument(kind));
    std::vector<INSTRUMENT*> list;
    for (const auto& instrument : rack) list.push_back(instrument.get());
    automation::set_rack(list);  // a song's lanes play on these instruments
    for (const std::string& text : options.states) load_state_option(rack, text);
    if (!options.song.empty()) load_song(rack, options.song);
    if (options.bars > 0)
        options.frames = bar_frames(options.bars);
    else if (!options.song.empty() && !options.frames_given)
        options.frames = bar_frames(song_bars(rack));

    std::vector<INSTRUMENT*> by_channel(synth::kRackSize);
    for (int id = 0; id < synth::kRackSize; ++id)
        by_channel[static_cast<size_t>(kRack.channels[id])] = rack[static_cast<size_t>(id)].get();
    write_midi(options, by_channel);
    if (options.master_given) fsound::set_master_gain(fsound::gain_of_db(options.master_db));
    play(options, by_channel, stem_paths(options.stems, by_channel));
    if (options.status)
        for (const auto& instrument : rack) instrument->affiche();
    std::fflush(stdout);
    return 0;
}

}  // namespace SYNTH_NS
