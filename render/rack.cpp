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
#include "engine/transport/song_player.h"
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

// --song FILE: every instrument, the tempo and the arrangement from a rack file of this
// generation's program, refused whole if anything in it is wrong. The song renders from
// its first bar, every pattern from its first step, wherever the steps stood when the
// rack was saved, and through every section once (a loop set for writing is not kept).
synth::Arrangement load_song(const std::vector<std::unique_ptr<INSTRUMENT>>& rack,
                             const std::string& path) {
    std::vector<INSTRUMENT*> list;
    for (const auto& instrument : rack) list.push_back(instrument.get());
    const std::string why = load_rack(path, list);
    if (!why.empty()) throw synthrender::UsageError{why};
    synth::Arrangement song = song_edits().song();
    song.mode = synth::SongMode::Song;
    song.looping = false;
    song_player().board().publish(song);
    for (INSTRUMENT* instrument : list) instrument->Step_Sample = 0;
    song_player().locate(0, list);
    return song;
}

// Frames of the song's first `bars` bars (its whole length when 0), each bar 16 steps of
// the whole frames the step clock gives a step at its section's tempo (or the rack's).
long song_frames(const synth::Arrangement& song, int bars, int rack_bpm) {
    const int count = bars > 0 ? bars : song.total_bars();
    long frames = 0;
    for (int n = 0, bar = 0; n < count; ++n, bar = song.next_bar(bar)) {
        const int tempo = song.section(song.section_at_bar(bar)).tempo;
        const float step =
            synth::note_duration(Frequency, tempo != synth::kNoTempo ? tempo : rack_bpm);
        frames += synth::kStepsPerBar * (static_cast<long>(step) + 1);
        if (frames > synthrender::kMaxWavFrames)
            throw synthrender::UsageError{"--bars: " + std::to_string(count) +
                                          " bars are longer than a WAV file holds"};
    }
    return frames;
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
    const bool is_song = !options.song.empty();
    synth::Arrangement song;
    if (is_song) song = load_song(rack, options.song);
    if (is_song && !options.frames_given)
        options.frames = song_frames(song, options.bars, BPM.get());
    else if (options.bars > 0)
        options.frames = bar_frames(options.bars);

    std::vector<INSTRUMENT*> by_channel(synth::kRackSize);
    for (int id = 0; id < synth::kRackSize; ++id)
        by_channel[static_cast<size_t>(kRack.channels[id])] = rack[static_cast<size_t>(id)].get();
    if (is_song)
        write_song_midi(options, by_channel, song);
    else
        write_midi(options, by_channel);
    if (options.master_given) fsound::set_master_gain(fsound::gain_of_db(options.master_db));
    // A song's player runs before every pass, as the programs' MIDI pass runs it, and a
    // pass ends on a bar line where the tempo changes, as the programs split theirs.
    std::function<int(long, int)> song_pass;
    if (is_song)
        song_pass = [&by_channel](long, int frames) {
            song_player().pass(by_channel);
            if (!song_player().tempo_changes_at_next_bar()) return frames;
            const int64_t to_bar = SongPlayer::frames_to_bar(*by_channel.front());
            return static_cast<int>(std::min<int64_t>(frames, to_bar));
        };
    play(options, by_channel, stem_paths(options.stems, by_channel), song_pass);
    if (options.status)
        for (const auto& instrument : rack) instrument->affiche();
    std::fflush(stdout);
    return 0;
}

}  // namespace SYNTH_NS
