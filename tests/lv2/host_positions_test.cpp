// The plugins under a host that sends its position as DAWs do: in every block while the
// transport rolls, the beat rounded to a tick (1/1920 beat), with tempo ramps, tempo
// changes inside a block, locates, stops and starts. Each sixteenth crossed begins one
// step, near its exact frame, and no block start re-attacks the sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "engine/tables/fields.h"
#include "plugin_host.h"
#include "saved_fields.h"

namespace {

using lv2test::Event;
using lv2test::midi_at;
using lv2test::PluginHost;
using lv2test::position_at;

constexpr int kBlock = 1024;
constexpr double kTick = 1.0 / 1920.0;

// The song as the host plays it, block by block: the tempo of each block (a ramp moves it
// from block to block), a tempo change at a frame inside a block, a locate or a stop at a
// block start.
struct Song {
    const char* name;
    double seconds;
    std::function<double(double)> bpm_at;  // tempo at a time in seconds (held over a block)
    double change_at = -1.0;               // seconds: the tempo becomes change_bpm here
    double change_bpm = 0.0;
    double locate_at = -1.0, locate_to = 0.0;  // seconds, beat
    double stop_at = -1.0, play_at = -1.0;     // seconds
};

std::vector<Song> songs() {
    // (Starts and stops away from the last 1024 frames of a sixteenth: the test sees one
    // step start per block.)
    return {
        {"steady 120", 6.0, [](double) { return 120.0; }},
        {"steady 133", 6.0, [](double) { return 133.0; }},
        {"ramp 100 to 160", 8.0, [](double t) { return 100.0 + 7.5 * t; }},
        {"ramp 150 down to 90", 8.0, [](double t) { return 150.0 - 7.5 * t; }},
        {"change 120 to 97 inside a block", 6.0, [](double) { return 120.0; }, 2.345, 97.0},
        {"locate to beat 33.3", 6.0, [](double) { return 125.0; }, -1, 0, 2.5, 33.3},
        {"stop and play on", 7.0, [](double) { return 128.0; }, -1, 0, -1, 0, 2.65, 4.2},
    };
}

// What the host knows at each block start, and the exact song frame by frame.
struct Played {
    std::vector<Event> rounded;   // positions as a DAW sends them (every block, ticks)
    std::vector<Event> exact;     // the same positions, unrounded
    std::vector<int64_t> onsets;  // frames where a step must begin
};

Event position(int64_t frame, double bpm, bool rolling, double beat) {
    const double bar = std::floor(beat / 4.0);
    return position_at(frame,
                       {bpm, rolling ? 1.0 : 0.0, static_cast<int64_t>(bar), beat - 4.0 * bar});
}

Played play(const Song& s, double rate) {
    Played p;
    const auto frames = static_cast<int64_t>(s.seconds * rate);
    const auto frame_of = [&](double t) {
        return t < 0 ? -1 : static_cast<int64_t>(t * rate) / kBlock * kBlock;
    };
    const int64_t change = s.change_at < 0 ? -1 : static_cast<int64_t>(s.change_at * rate);
    const int64_t locate = frame_of(s.locate_at), stop = frame_of(s.stop_at),
                  start = frame_of(s.play_at);
    double beat = 0.0, bpm = s.bpm_at(0.0);
    bool rolling = true, changed = false;
    int64_t next = 0;  // the next sixteenth to cross
    p.onsets.push_back(0);
    next = 1;
    for (int64_t f = 0; f < frames; ++f) {
        if (f % kBlock == 0) {
            if (f == stop) rolling = false;
            // At a start or a locate the step under the position sounds at once, where
            // it would be had it begun on its sixteenth.
            const auto placed = [&] {
                const double into = beat * 4.0 - std::floor(beat * 4.0);
                p.onsets.push_back(f - static_cast<int64_t>(std::floor(into * 15.0 * rate / bpm)));
                next = static_cast<int64_t>(std::floor(beat * 4.0)) + 1;
            };
            if (f == start) {
                rolling = true;
                placed();
            }
            if (f == locate) {
                beat = s.locate_to;
                placed();
            }
            if (!changed) bpm = s.bpm_at(static_cast<double>(f) / rate);
            const double said = std::round(beat / kTick) * kTick;
            p.rounded.push_back(position(f, bpm, rolling, said));
            p.exact.push_back(position(f, bpm, rolling, beat));
        }
        if (f == change) {
            bpm = s.change_bpm;
            changed = true;
        }
        if (!rolling) continue;
        if (beat * 4.0 >= static_cast<double>(next) - 1e-9) {
            p.onsets.push_back(f);
            ++next;
        }
        beat += bpm / (60.0 * rate);
    }
    return p;
}

// Step, Step_Sample and (TB808) the drum's falling pitch, which a hit sets back to 1, of
// the plugin's instrument, from its state record.
struct Clock {
    int step, count;
    float pitch;
};

Clock clock_of(PluginHost& host, const std::string& kind) {
    const std::vector<uint8_t> state = host.save_record();
    const std::vector<float> pitch = lv2test::saved_reals(state, "Drum_Pitch");
    return {lv2test::saved_int(state, "Step"), lv2test::saved_int(state, "Step_Sample"),
            kind == "TB808" && !pitch.empty() ? pitch[0] : 0.0f};
}

struct Heard {
    std::vector<float> out;
    std::vector<int64_t> starts;  // frames where the plugin began a step
};

// Every step a hit, or the bass line's own notes.
std::vector<Event> pattern_for(const std::string& kind) {
    std::vector<Event> setup;
    if (kind == "TB808")
        for (uint8_t cc = 102; cc < 110; ++cc) setup.push_back(midi_at(0, {0xB0, cc, 127}));
    return setup;
}

// `events`: the positions of every block and nothing else, in block order.
Heard hear(const std::string& kind, double rate, int64_t frames, std::vector<Event> events) {
    std::vector<bool> rolling;
    for (const Event& e : events) rolling.push_back(e.transport.speed > 0.0);
    for (const Event& e : pattern_for(kind)) events.insert(events.begin(), e);
    PluginHost host(kind, rate);
    host.keep_stopped();
    Heard h;
    int step = -1, count = -kBlock;  // a fresh instance begins its first step with the first frame
    float pitch = 0.0f;
    const double slack = 60.0 * rate / 90.0 * kTick + 2.0;  // the grid's corrections
    while (host.position() < frames) {
        const std::vector<float> block = host.render(kBlock, kBlock, events);
        h.out.insert(h.out.end(), block.begin(), block.end());
        const Clock now = clock_of(host, kind);
        const int now_step = now.step, now_count = now.count;
        // A new step, or the same one begun again: its count or its drum's pitch went back (or
        // stands far short of the frames played), or at a start it is not where the frames
        // played put it (a new tempo re-bases the count, but not as the transport starts).
        const size_t b = static_cast<size_t>(host.position() / kBlock) - 1;
        const bool starting = rolling[b] && b > 0 && !rolling[b - 1];
        const bool rolled = rolling[b] && b > 0 && rolling[b - 1];
        if (now_step != step || now_count < count || now.pitch > pitch ||
            (rolled && now_count < count + kBlock / 2) ||
            (starting && std::abs(now_count - (count + kBlock)) > slack))
            h.starts.push_back(host.position() - now_count);
        step = now_step;
        count = now_count;
        pitch = now.pitch;
    }
    return h;
}

// Block starts where the sound leaps by more than it does anywhere in the other render
// near there: a re-attack the positions caused.
int block_start_leaps(const std::vector<float>& out, const std::vector<float>& plain) {
    int leaps = 0;
    for (size_t b = kBlock; b < out.size(); b += kBlock) {
        const float leap = std::fabs(out[b] - out[b - 1]);
        float usual = 0.0f;
        for (size_t k = b - 64; k < b + 64 && k < plain.size(); ++k)
            usual = std::max(usual, std::fabs(plain[k] - plain[k - 1]));
        leaps += leap > 2.0f * usual + 1e-3f;
    }
    return leaps;
}

// Under AddressSanitizer (unoptimised, some 50 times slower) one rate stands for the
// three: the paths are the same, only the arithmetic's numbers differ.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kRates[] = {48000.0};
#else
constexpr double kRates[] = {44100.0, 48000.0, 96000.0};
#endif

TEST(Lv2HostPositions, EverySixteenthBeginsOneStepOnItsFrameAndNoBlockStartReattacks) {
    for (double rate : kRates) {
        for (const char* kind : {"TB808", "TB303"}) {
            for (const Song& s : songs()) {
                SCOPED_TRACE(std::string(kind) + " " + s.name + " at " + std::to_string(rate));
                const Played p = play(s, rate);
                const auto frames = static_cast<int64_t>(s.seconds * rate) / kBlock * kBlock;
                const Heard daw = hear(kind, rate, frames, p.rounded);
                const Heard plain = hear(kind, rate, frames, p.exact);

                std::vector<int64_t> want;
                for (int64_t f : p.onsets)
                    if (f < frames) want.push_back(f);
                ASSERT_EQ(daw.starts.size(), want.size());
                // Within a tick of the exact sixteenth (and a frame of the host's rounding).
                const double tick_frames = 60.0 * rate / 90.0 * kTick + 2.0;
                for (size_t k = 0; k < want.size(); ++k)
                    ASSERT_NEAR(static_cast<double>(daw.starts[k]), static_cast<double>(want[k]),
                                tick_frames)
                        << "step start " << k;
                EXPECT_EQ(block_start_leaps(daw.out, plain.out), 0);
            }
        }
    }
}

}  // namespace
