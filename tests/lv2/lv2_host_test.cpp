// The bundle's plugins in a lilv host: the same sound as the engine renders offline, steps
// on the host's sixteenths, MIDI on its frames, state into a fresh instance, any block
// length, any sample rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "rack/midi/cc_table.h"
#include "rack/midi/held_notes.h"
#include "engine/external_control.h"
#include "engine/fields.h"
#include "engine/instrument.h"
#include "engine/param_table.h"
#include "plugin_host.h"
#include "saved_fields.h"

namespace {

using lv2test::Event;
using lv2test::midi_at;
using lv2test::PluginHost;
using lv2test::position_at;
using lv2test::Transport;

// The engine's own instrument of a kind, as synthrender builds it in a fresh process.
std::unique_ptr<desk::INSTRUMENT> engine_instrument(const std::string& kind, int rate) {
    desk::Frequency = rate;
    std::srand(1);  // the generator's state in a fresh process: the default notes
    if (kind == "TB303") return std::make_unique<desk::TB303>();
    if (kind == "TB808") return std::make_unique<desk::TB808>();
    return std::make_unique<desk::OSC>();
}

// A knob or switch set on both sides: the plugin's port, the engine's field through the
// parameter table's row that the port drives.
struct Setting {
    const char* symbol;
    const char* field;
    float value;
};

void set_engine(desk::INSTRUMENT& i, const Setting& s) {
    const desk::ParamRow* row = desk::find_param(i.kind_name, s.field);
    ASSERT_NE(row, nullptr) << s.field;
    row->set(i, 0, s.value);
}

// What the plugin does with each message, done by hand on the engine's instrument.
void engine_midi(desk::INSTRUMENT& i, midi::HeldNotes& held, const std::vector<uint8_t>& m) {
    const int status = m[0] & 0xF0;
    if (status == 0xB0) desk::apply_cc(i, m[1], m[2]);
    if (status == 0x90 && m[2] > 0) {
        held.press(m[1]);
        desk::strike(i);
        desk::transpose(i, midi::transpose_factor(held.current()));
    }
    if (status == 0x80) {
        held.release(m[1]);
        desk::transpose(i, midi::transpose_factor(held.current()));
    }
}

// The engine renders `frames` frames, the MIDI events applied at their frames.
std::vector<int16_t> engine_render(desk::INSTRUMENT& i, int64_t frames,
                                   const std::vector<Event>& events) {
    std::vector<int16_t> pcm(static_cast<size_t>(2 * frames));
    midi::HeldNotes held;
    int64_t done = 0;
    auto until = [&](int64_t to) {
        while (done < to) {
            const int n = static_cast<int>(std::min<int64_t>(4096, to - done));
            i.callback(nullptr, &pcm[static_cast<size_t>(2 * done)], 4 * n, nullptr);
            done += n;
        }
    };
    for (const Event& e : events) {
        until(e.frame);
        engine_midi(i, held, e.midi);
    }
    until(frames);
    return pcm;
}

struct Scenario {
    const char* kind;
    std::vector<Setting> settings;
    std::vector<Event> midi;
};

std::vector<Scenario> scenarios() {
    return {
        {"TB303",
         {{"filter", "Filter", 1}, {"filter_level", "Filter_Level", 9}, {"lfo", "LFO", 1},
          {"noise", "Noise", 1}, {"osc_type", "OSC_TYPE", 3}, {"param_1", "PARAM_1", 0.5f}},
         {midi_at(12345, {0xB0, 7, 90}), midi_at(30001, {0x90, 67, 100}),
          midi_at(50000, {0x80, 67, 0}), midi_at(61111, {0xB0, 104, 40})}},
        {"TB808",
         {{"distort", "Distort", 1}, {"drum_factor_3", "DRUM_FACTOR_3", 12}},
         {midi_at(0, {0xB0, 102, 127}), midi_at(0, {0xB0, 105, 127}),
          midi_at(17000, {0x90, 36, 100}), midi_at(40000, {0xB0, 20, 64})}},
        {"OSC",
         {{"osc3_toggle", "OSC3_Toggle", 1}, {"osc2_type", "OSC2_TYPE", 3},
          {"distort", "Distort", 1}, {"filter", "Filter", 1}, {"filter_level", "Filter_Level", 14}},
         {midi_at(9999, {0xB0, 21, 10}), midi_at(44100, {0xB0, 86, 0})}},
    };
}

constexpr int64_t kFrames = 3 * 44100;

TEST(Lv2Plugin, SoundsAsTheEngineRendersOfflineWithMidiOnItsFrames) {
    for (const Scenario& s : scenarios()) {
        SCOPED_TRACE(s.kind);
        PluginHost host(s.kind);
        ASSERT_TRUE(host.ok());
        for (const Setting& setting : s.settings) host.set(setting.symbol, setting.value);
        const std::vector<float> plugin = host.render(kFrames, 512, s.midi);

        auto engine = engine_instrument(s.kind, 44100);
        for (const Setting& setting : s.settings) set_engine(*engine, setting);
        const std::vector<int16_t> pcm = engine_render(*engine, kFrames, s.midi);

        int64_t sounding = 0;
        for (int64_t f = 0; f < kFrames; ++f) {
            const int16_t want = pcm[static_cast<size_t>(2 * f)];
            ASSERT_EQ(plugin[static_cast<size_t>(f)] * 32768.0f, static_cast<float>(want))
                << "frame " << f;
            sounding += want != 0;
        }
        EXPECT_GT(sounding, kFrames / 4);
    }
}

// The host's transport: 120 BPM from bar 0, then 97 BPM, a stop and a start at bar 1.
std::vector<Event> transport_events() {
    return {position_at(0, {120, 1, 0, 0}), position_at(70001, {97, 1, 0, 0}),
            position_at(150000, {97, 0, 0, 0}), position_at(190000, {97, 1, 1, 0})};
}

// Also: run() allocates nothing, whatever it plays.
TEST(Lv2Plugin, AnyBlockLengthGivesTheSameOutput) {
    for (const Scenario& s : scenarios()) {
        SCOPED_TRACE(s.kind);
        std::vector<Event> events = s.midi;
        // A consistent transport: the positions are where the song is at each frame.
        for (Event e : transport_events()) events.push_back(e);
        std::vector<float> first;
        for (int block : {8192, 1, 7, 64}) {
            SCOPED_TRACE(block);
            PluginHost host(s.kind);
            for (const Setting& setting : s.settings) host.set(setting.symbol, setting.value);
            std::vector<Event> sorted = events;
            std::stable_sort(sorted.begin(), sorted.end(),
                             [](const Event& a, const Event& b) { return a.frame < b.frame; });
            const std::vector<float> out = host.render(230000, block, sorted);
            EXPECT_EQ(lv2test::allocations_in_run(), 0) << "run() allocated";
            if (first.empty()) {
                first = out;
            } else {
                ASSERT_EQ(out, first);
            }
        }
    }
}

// Step and Step_Sample of the plugin's instrument, read from its saved state.
struct Clock {
    int step, step_sample;
};

Clock clock_of(PluginHost& host) {
    const std::vector<uint8_t> state = host.save_record();
    return {lv2test::saved_int(state, "Step"), lv2test::saved_int(state, "Step_Sample")};
}

TEST(Lv2Plugin, StepsBeginOnTheHostsSixteenthsAndStopWithItsTransport) {
    const double at120 = 44100.0 * 15.0 / 120.0;  // frames per sixteenth: 5512.5
    const double at97 = 44100.0 * 15.0 / 97.0;    // 6819.59
    const int64_t change = 99225;                 // sixteenth 18 at 120 BPM begins here
    const int64_t stop = 134323;                  // 1000 frames into sixteenth 23
    const int64_t start = 180000;                 // bar 2 (sixteenth 32) from here
    auto begins = [&](int k) -> int64_t {
        if (k < 18) return static_cast<int64_t>(std::ceil(k * at120));
        if (k < 32) return change + static_cast<int64_t>(std::ceil((k - 18) * at97));
        return start + static_cast<int64_t>(std::ceil((k - 32) * at97));
    };
    const double stop_pos = 18.0 + static_cast<double>(stop - change) / at97;
    const std::vector<Event> events = {
        position_at(0, {120, 1, 0, 0}),
        position_at(change, {97, 1, 1, 0.5}),
        position_at(stop, {97, 0, 1, (stop_pos - 16.0) / 4.0}),
        position_at(start, {97, 1, 2, 0}),
    };

    PluginHost host("OSC");
    ASSERT_TRUE(host.ok());
    std::vector<float> out;
    auto play_to = [&](int64_t frame) {
        const std::vector<float> more = host.render(frame - host.position(), 100, events);
        out.insert(out.end(), more.begin(), more.end());
    };
    for (int k : {0, 1, 2, 3, 7, 8, 9, 17, 18, 19, 20, 23, 32, 33, 34, 40}) {
        SCOPED_TRACE(k);
        if (k > 0 && k != 32) {
            play_to(begins(k) - 1);
            const Clock before = clock_of(host);
            EXPECT_EQ(before.step, (k - 1) % 8);
            EXPECT_EQ(before.step_sample, begins(k) - 1 - begins(k - 1));
        }
        if (k == 32) {
            // Stopped: silence, and the step stands where the transport stopped.
            play_to(start - 1);
            const Clock held = clock_of(host);
            EXPECT_EQ(held.step, 23 % 8);
            EXPECT_EQ(held.step_sample, stop - begins(23));
            for (int64_t f = stop; f < start - 1; ++f)
                ASSERT_EQ(out[static_cast<size_t>(f)], 0.0f) << "frame " << f;
        }
        play_to(begins(k) + 1);
        const Clock after = clock_of(host);
        EXPECT_EQ(after.step, k % 8);
        EXPECT_EQ(after.step_sample, 1);
    }
    int64_t sounding = 0;
    for (int64_t f = 0; f < stop; ++f) sounding += out[static_cast<size_t>(f)] != 0.0f;
    EXPECT_GT(sounding, stop / 2);
}

// A transport that counts frames only (JACK without a tempo master, as jalv passes it on):
// the steps start when it rolls, from its frame, at the plugin's tempo port.
TEST(Lv2Plugin, AFrameOnlyTransportStartsTheStepsAtTheTempoPort) {
    const double at120 = 44100.0 * 15.0 / 120.0;
    const int64_t start = 1000;
    const std::vector<Event> events = {position_at(0, {0, 0, 0, 0, 0}),
                                       position_at(start, {0, 1, 0, 0, 11025})};  // sixteenth 2
    PluginHost host("OSC");
    host.set("tempo", 120.0f);
    const std::vector<float> silent = host.render(start, 64, events);
    EXPECT_EQ(silent, std::vector<float>(static_cast<size_t>(start), 0.0f));
    for (int k : {0, 1, 2}) {
        const int64_t begins = start + static_cast<int64_t>(std::ceil(k * at120));
        host.render(begins + 1 - host.position(), 64, events);
        const Clock c = clock_of(host);
        EXPECT_EQ(c.step, 2 + k);
        EXPECT_EQ(c.step_sample, 1);
    }
}

// A host's project: the plugin's state (the whole record, patterns included) saved through
// lilv and restored into a new instance, which then plays on exactly as the first.
TEST(Lv2Plugin, StateRestoredIntoAFreshInstanceSoundsTheSame) {
    for (const Scenario& s : scenarios()) {
        SCOPED_TRACE(s.kind);
        // A pattern change and edits of the new pattern, which only the record carries.
        std::vector<Event> edits = {midi_at(100, {0xC0, 2}), midi_at(6000, {0xB0, 103, 100}),
                                    midi_at(6001, {0xB0, 106, 100})};
        for (const Event& e : s.midi) edits.push_back(e);
        std::stable_sort(edits.begin(), edits.end(),
                         [](const Event& a, const Event& b) { return a.frame < b.frame; });
        PluginHost first(s.kind);
        for (const Setting& setting : s.settings) first.set(setting.symbol, setting.value);
        // The noise generator's place in its sequence is no part of the record: a
        // restored instance plays other noise, as noise goes.
        first.set("noise", 0.0f);
        first.render(70000, 1024, edits);
        LilvState* state = first.save_state();
        ASSERT_NE(state, nullptr);

        PluginHost second(s.kind);
        PluginHost fresh(s.kind);
        for (const Setting& setting : s.settings) fresh.set(setting.symbol, setting.value);
        fresh.set("noise", 0.0f);
        second.restore_state(state);
        lilv_state_free(state);
        const std::vector<float> want = first.render(60000, 1024);
        EXPECT_EQ(second.render(60000, 1024), want);
        EXPECT_NE(fresh.render(60000, 1024), want);
    }
}

// The pattern port queues a pattern for the next step, Program Change as the pattern
// buttons do for the next bar line (16 steps); the playing port shows it then.
TEST(Lv2Plugin, APatternQueuedPlaysFromTheNextStepAndThePlayingPortShowsIt) {
    for (const char* kind : {"TB303", "TB808"}) {
        SCOPED_TRACE(kind);
        PluginHost host(kind);
        const int64_t step = 4974;  // frames of a step at 133 BPM
        host.render(100, 64);
        host.set("pattern", 5);
        host.render(step - 1 - host.position(), 64);
        EXPECT_EQ(host.get("playing"), 0.0f);
        host.render(2, 64);
        EXPECT_EQ(host.get("playing"), 5.0f);
        const std::vector<Event> change = {midi_at(3 * step, {0xC0, 3})};
        host.render(4 * step - 1 - host.position(), 64, change);
        EXPECT_EQ(host.get("playing"), 5.0f);
        host.render(16 * step - 1 - host.position(), 64);
        EXPECT_EQ(host.get("playing"), 5.0f);
        host.render(2, 64);
        EXPECT_EQ(host.get("playing"), 3.0f);
    }
}

TEST(Lv2Plugin, ARecordOfAnotherKindIsRefused) {
    PluginHost bass("TB303");
    PluginHost drum("TB808");
    EXPECT_FALSE(drum.restore_record(bass.save_record()));
    EXPECT_TRUE(drum.restore_record(drum.save_record()));
}

// Pitch and tempo at every rate: the same frames as the engine renders at that rate, and
// a step of the tempo's length there.
TEST(Lv2Plugin, EveryRateSoundsAsTheEngineAtThatRate) {
    for (int rate : {22050, 44100, 48000, 96000, 192000}) {
        SCOPED_TRACE(rate);
        PluginHost host("TB303", rate);
        ASSERT_TRUE(host.ok());
        const int64_t frames = rate;  // one second
        const std::vector<float> plugin = host.render(frames, 4096);
        auto engine = engine_instrument("TB303", rate);
        const std::vector<int16_t> pcm = engine_render(*engine, frames, {});
        for (int64_t f = 0; f < frames; ++f)
            ASSERT_EQ(plugin[static_cast<size_t>(f)] * 32768.0f,
                      static_cast<float>(pcm[static_cast<size_t>(2 * f)]))
                << "frame " << f;
        // 133 BPM: a step ends after the first whole frame count above rate * 15 / 133.
        const int32_t s = lv2test::saved_int(host.save_record(), "Step");
        EXPECT_EQ(s, static_cast<int>(frames / (std::floor(rate * 15.0f / 133.0f) + 1)) % 16);
    }
}

// The engine keeps one rate per process: while an instance lives, another rate is refused.
TEST(Lv2Plugin, AnotherRateIsRefusedWhileAnInstanceLives) {
    PluginHost first("OSC", 48000);
    ASSERT_TRUE(first.ok());
    EXPECT_FALSE(PluginHost("TB808", 44100).ok());
    EXPECT_TRUE(PluginHost("TB808", 48000).ok());
}

}  // namespace
