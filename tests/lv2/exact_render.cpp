// The render a DAW's export should match: a plugin with its default pattern under a host that
// sends, at every block start, the exact (unrounded) position of a song at one tempo.
// Writes the left channel as raw 32-bit floats, for the Ardour session test to compare an
// export with: a waveform leap at a block start that this render lacks is a re-attack.
//   exact_render KIND RATE BPM SECONDS BLOCK OUT.raw [rounded] [hits] [then=BEAT:BPM]
// rounded: the beat rounded to a tick (1/1920 beat) as Ardour sends it; hits: every step of
// the TB808's pattern a hit (CC 102 ..109), for bundles whose TB808 starts empty. The
// then=BEAT:BPM: the tempo changes to BPM at BEAT (a tempo map's second section). The
// bundle is this build's, or the one in $SYNTH_LV2_BUNDLE.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "plugin_host.h"

namespace {

// The song's tempo map: `bpm` from the start, `then_bpm` from beat `then_beat` on.
struct TempoMap {
    double bpm, then_beat = -1.0, then_bpm = 0.0;
};

lv2test::Event exact_position(int64_t frame, double rate, const TempoMap& map, bool rounded) {
    const double f = static_cast<double>(frame), change = map.then_beat * 60.0 * rate / map.bpm;
    const bool after = map.then_beat >= 0.0 && f >= change;
    const double bpm = after ? map.then_bpm : map.bpm;
    double beat =
        after ? map.then_beat + (f - change) * bpm / (60.0 * rate) : f * bpm / (60.0 * rate);
    if (rounded) beat = std::round(beat * 1920.0) / 1920.0;
    const double bar = std::floor(beat / 4.0);
    return lv2test::position_at(frame, {bpm, 1.0, static_cast<int64_t>(bar), beat - 4.0 * bar});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr,
                     "usage: exact_render KIND RATE BPM SECONDS BLOCK OUT.raw [rounded] [hits] "
                     "[then=BEAT:BPM]\n");
        return 2;
    }
    const std::string kind = argv[1];
    const double rate = std::atof(argv[2]);
    TempoMap map{std::atof(argv[3])};
    const auto frames = static_cast<int64_t>(std::atof(argv[4]) * rate);
    const int block = std::atoi(argv[5]);
    lv2test::PluginHost host(kind, rate);
    if (!host.ok()) {
        std::fprintf(stderr, "exact_render: no plugin %s\n", kind.c_str());
        return 1;
    }
    host.keep_stopped();
    bool rounded = false, hits = false;
    for (int a = 7; a < argc; ++a) {
        rounded = rounded || std::string(argv[a]) == "rounded";
        hits = hits || std::string(argv[a]) == "hits";
        double beat = 0.0, bpm = 0.0;
        if (std::sscanf(argv[a], "then=%lf:%lf", &beat, &bpm) == 2) map = {map.bpm, beat, bpm};
    }
    std::vector<lv2test::Event> positions;
    if (hits)
        for (uint8_t cc = 102; cc < 110; ++cc)
            positions.push_back(lv2test::midi_at(0, {0xB0, cc, 127}));
    for (int64_t f = 0; f < frames; f += block)
        positions.push_back(exact_position(f, rate, map, rounded));
    const std::vector<float> out = host.render(frames, block, positions);
    FILE* file = std::fopen(argv[6], "wb");
    if (file == nullptr || std::fwrite(out.data(), sizeof(float), out.size(), file) != out.size() ||
        std::fclose(file) != 0) {
        std::perror(argv[6]);
        return 1;
    }
    return 0;
}
