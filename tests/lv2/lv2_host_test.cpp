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

#include "engine/compose/note_names.h"
#include "engine/compose/step_attrs.h"
#include "engine/instrument.h"
#include "engine/tables/fields.h"
#include "engine/tables/param_table.h"
#include "engine/transport/external_control.h"
#include "plugin_host.h"
#include "rack/midi/cc_table.h"
#include "rack/midi/held_notes.h"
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
    if (kind == "TB808") {
        // A new TB808 plugin plays a kick on every beat.
        auto drum = std::make_unique<desk::TB808>();
        drum->cell(0) = 1;
        drum->cell(4) = 1;
        return drum;
    }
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
         {{"filter", "Filter", 1},
          {"filter_level", "Filter_Level", 9},
          {"lfo", "LFO", 1},
          {"noise", "Noise", 1},
          {"osc_type", "OSC_TYPE", 3},
          {"param_1", "PARAM_1", 0.5f}},
         {midi_at(12345, {0xB0, 7, 90}), midi_at(30001, {0x90, 67, 100}),
          midi_at(50000, {0x80, 67, 0}), midi_at(61111, {0xB0, 104, 40})}},
        {"TB808",
         {{"distort", "Distort", 1}, {"drum_factor_3", "DRUM_FACTOR_3", 12}},
         {midi_at(0, {0xB0, 102, 127}), midi_at(0, {0xB0, 105, 127}),
          midi_at(17000, {0x90, 36, 100}), midi_at(40000, {0xB0, 20, 64})}},
        {"OSC",
         {{"osc3_toggle", "OSC3_Toggle", 1},
          {"osc2_type", "OSC2_TYPE", 3},
          {"distort", "Distort", 1},
          {"filter", "Filter", 1},
          {"filter_level", "Filter_Level", 14}},
         {midi_at(9999, {0xB0, 21, 10}), midi_at(44100, {0xB0, 86, 0})}},
    };
}

constexpr int64_t kFrames = 3 * 44100;

TEST(Lv2Plugin, SoundsAsTheEngineRendersOfflineWithMidiOnItsFrames) {
    for (const Scenario& s : scenarios()) {
        SCOPED_TRACE(s.kind);
        // A TB808's notes sound through the plugin's note voice, not the pattern's (their
        // own test below).
        std::vector<Event> midi;
        for (const Event& e : s.midi)
            if (std::string(s.kind) != "TB808" || (e.midi[0] & 0xE0) != 0x80) midi.push_back(e);
        PluginHost host(s.kind);
        ASSERT_TRUE(host.ok());
        for (const Setting& setting : s.settings) host.set(setting.symbol, setting.value);
        const std::vector<float> plugin = host.render(kFrames, 512, midi);

        auto engine = engine_instrument(s.kind, 44100);
        for (const Setting& setting : s.settings) set_engine(*engine, setting);
        const std::vector<int16_t> pcm = engine_render(*engine, kFrames, midi);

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

// Pan and swing are ports (after every port of the first release): hard right leaves the
// left channel silent and the right one as the centre plays it; both come back with the
// plugin's state into a fresh instance, whose readouts show them.
TEST(Lv2Plugin, PanAndSwingArePortsAndComeBackWithTheState) {
    PluginHost panned("TB303");
    ASSERT_TRUE(panned.ok());
    panned.allow_stereo();
    panned.set("pan", 50.0f);
    panned.set("swing", 66.0f);
    PluginHost centre("TB303");
    centre.set("swing", 66.0f);
    const std::vector<float> left = panned.render(30000, 512);
    const std::vector<float> want = centre.render(30000, 512);
    EXPECT_EQ(left, std::vector<float>(want.size(), 0.0f));
    EXPECT_EQ(panned.right(), want);
    EXPECT_GT(std::count_if(want.begin(), want.end(), [](float v) { return v != 0.0f; }), 10000);

    const std::vector<uint8_t> record = panned.save_record();
    EXPECT_EQ(lv2test::saved_int(record, "Pan"), 50);
    EXPECT_EQ(lv2test::saved_int(record, "Swing"), 66);
    PluginHost restored("TB303");
    restored.allow_stereo();
    ASSERT_TRUE(restored.restore_record(record));
    restored.render(512, 512);
    EXPECT_EQ(restored.get("pan_now"), 50.0f);
    EXPECT_EQ(restored.get("swing_now"), 66.0f);
    const std::vector<uint8_t> again = restored.save_record();
    EXPECT_EQ(lv2test::saved_int(again, "Pan"), 50);
    EXPECT_EQ(lv2test::saved_int(again, "Swing"), 66);
}

// A swung drum on the host's straight grid (120 BPM, a sixteenth of 5512.5 frames, a pair
// of 11025): every odd sixteenth begins 66 % of the pair after the pair's first frame
// (7276.5 frames, to the frame), the pairs on the grid's frames however long it runs.
TEST(Lv2Plugin, SwingIsPlacedOnTheHostsStraightGrid) {
    PluginHost host("TB808");
    ASSERT_TRUE(host.ok());
    host.keep_stopped();
    host.set("swing", 66.0f);
    for (int k = 1; k <= 8; ++k) host.set("hit_" + std::to_string(k), k % 2 == 0 ? 1.0f : 0.0f);
    const std::vector<float> out = host.render(16 * 5513, 512, {position_at(0, {120, 1, 0, 0})});
    std::vector<int64_t> onsets;
    int quiet = 1000;
    for (size_t f = 0; f < out.size(); ++f) {
        if (out[f] != 0.0f && quiet >= 64) onsets.push_back(static_cast<int64_t>(f));
        quiet = out[f] == 0.0f ? quiet + 1 : 0;
    }
    ASSERT_EQ(onsets.size(), 8u);
    for (size_t k = 0; k < onsets.size(); ++k)
        EXPECT_NEAR(static_cast<double>(onsets[k]), 11025.0 * static_cast<double>(k) + 7276.5, 1.0)
            << k;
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
            host.keep_stopped();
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
    host.keep_stopped();
    std::vector<float> out;
    auto play_to = [&](int64_t frame) {
        const std::vector<float> more = host.render(frame - host.position(), 100, events);
        out.insert(out.end(), more.begin(), more.end());
    };
    for (int k : {0, 1, 2, 3, 7, 8, 9, 17, 18, 19, 20, 23, 32, 33, 34, 40}) {
        SCOPED_TRACE(k);
        if (k > 0 && k != 32) {
            play_to(begins(k) - 1);  // all but the last frame of step k - 1
            EXPECT_EQ(clock_of(host).step, (k - 1) % 8);
        }
        if (k == 32) {
            // Stopped: faded out over 5 ms from the stop, then silence, and the step
            // stands where the fade ended.
            constexpr int64_t kFade = 44100 / 200;
            play_to(start - 1);
            EXPECT_EQ(clock_of(host).step, 23 % 8);
            EXPECT_GT(std::fabs(out[static_cast<size_t>(stop)]), 0.0f);
            for (int64_t f = stop; f < stop + kFade; ++f)
                ASSERT_LE(std::fabs(out[static_cast<size_t>(f)]),
                          1.0 - static_cast<double>(f - stop) / kFade + 1e-6)
                    << "frame " << f;
            for (int64_t f = stop + kFade; f < start - 1; ++f)
                ASSERT_EQ(out[static_cast<size_t>(f)], 0.0f) << "frame " << f;
        }
        play_to(begins(k) + 1);  // and the first frame of step k
        EXPECT_EQ(clock_of(host).step, k % 8);
    }
    int64_t sounding = 0;
    for (int64_t f = 0; f < stop; ++f) sounding += out[static_cast<size_t>(f)] != 0.0f;
    EXPECT_GT(sounding, stop / 2);
}

// A transport that counts frames only (JACK without a tempo master, as jalv passes it on):
// the steps start when it rolls, on the sixteenth of its frame, and the step clock runs on
// at the plugin's tempo port (a step of the engine's own length).
TEST(Lv2Plugin, AFrameOnlyTransportStartsTheStepsAtTheTempoPort) {
    const double at120 = 44100.0 * 15.0 / 120.0;
    const int64_t start = 1000;
    const std::vector<Event> events = {position_at(0, {0, 0, 0, 0, 0}),
                                       position_at(start, {0, 1, 0, 0, 11025})};  // sixteenth 2
    PluginHost host("OSC");
    host.keep_stopped();
    host.set("tempo", 120.0f);
    const std::vector<float> silent = host.render(start, 64, events);
    EXPECT_EQ(silent, std::vector<float>(static_cast<size_t>(start), 0.0f));
    for (int k : {0, 1, 2}) {
        const int64_t begins = start + k * static_cast<int64_t>(std::floor(at120) + 1);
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

        // The project reopened and played from where it was: the host's transport starts
        // at the frame the first instance has reached.
        PluginHost second(s.kind);
        second.keep_stopped();
        PluginHost fresh(s.kind);
        for (const Setting& setting : s.settings) fresh.set(setting.symbol, setting.value);
        fresh.set("noise", 0.0f);
        second.restore_state(state);
        lilv_state_free(state);
        const std::vector<float> want = first.render(60000, 1024);
        EXPECT_EQ(second.render(60000, 1024, {position_at(0, {0, 1, 0, 0, 70000})}), want);
        EXPECT_NE(fresh.render(60000, 1024), want);
    }
}

// A bass line's accents, slides and ties and their two knobs travel in the plugin's
// state (through lilv, as a host saves a project) and sound there as the engine plays
// them: the state's fields by name round trip, and the output is the engine's sample for
// sample.
TEST(Lv2Plugin, StepAttributesTravelInTheStateAndSoundAsTheEngine) {
    auto engine = engine_instrument("TB303", 44100);
    auto& bass = dynamic_cast<desk::TB303&>(*engine);
    bass.Filter = 1;
    bass.Accent_Amount = 0.8f;
    bass.Slide_Time = 30.0f;
    const int32_t attrs[] = {
        synth::kAccent, synth::kSlide, 0, synth::kTie, synth::kAccent | synth::kSlide, 0, 0,
        synth::kTie};
    for (int s = 0; s < 8; ++s) bass.Step_Attrs[0][s] = attrs[s];
    bass.Step_Attrs[7][2] = synth::kSlide;  // another pattern of the bank too
    const std::vector<uint8_t> payload = desk::encode_fields(bass);

    PluginHost first("TB303");
    ASSERT_TRUE(first.restore_record(payload));
    LilvState* state = first.save_state();
    ASSERT_NE(state, nullptr);
    PluginHost second("TB303");
    second.restore_state(state);
    lilv_state_free(state);
    const std::vector<uint8_t> saved = second.save_record();
    const std::vector<uint32_t> words = lv2test::saved_words(saved, "Step_Attrs", 1);
    ASSERT_EQ(words.size(), static_cast<size_t>(synth::kPatterns * synth::kPatternSteps));
    for (int s = 0; s < 8; ++s) EXPECT_EQ(words[static_cast<size_t>(s)], uint32_t(attrs[s]));
    EXPECT_EQ(words[7 * synth::kPatternSteps + 2], uint32_t(synth::kSlide));
    EXPECT_EQ(lv2test::saved_reals(saved, "Accent_Amount"), std::vector<float>{0.8f});
    EXPECT_EQ(lv2test::saved_reals(saved, "Slide_Time"), std::vector<float>{30.0f});
    EXPECT_FLOAT_EQ(second.get("accent_amount"), 0.5f) << "the port is the host's";

    // The restored state plays as the engine: the ports set as the state has them.
    second.set("accent_amount", 0.8f);
    second.set("slide_time", 30.0f);
    second.set("filter", 1.0f);
    const std::vector<float> plugin = second.render(kFrames, 512);
    const std::vector<int16_t> pcm = engine_render(bass, kFrames, {});
    for (int64_t f = 0; f < kFrames; ++f)
        ASSERT_EQ(plugin[static_cast<size_t>(f)] * 32768.0f,
                  static_cast<float>(pcm[static_cast<size_t>(2 * f)]))
            << "frame " << f;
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

// Each instance plays at its own rate: two at 44100 and 96000 Hz in one process, built
// and played in turns, give the very frames each gives alone (voice pitch, filter sweep,
// step length and the drum's sweep all count by the instance's rate).
TEST(Lv2Plugin, InstancesAtTwoRatesInOneProcessSoundAsEachAlone) {
    const double kRates[] = {44100.0, 96000.0};
    for (const char* kind : {"TB303", "TB808"}) {
        SCOPED_TRACE(kind);
        std::vector<float> alone[2];
        for (int k = 0; k < 2; ++k) {
            PluginHost host(kind, kRates[k]);
            host.set("filter", 1.0f);
            alone[k] = host.render(static_cast<int64_t>(kRates[k] / 2), 512);
        }
        PluginHost low(kind, kRates[0]), high(kind, kRates[1]);
        ASSERT_TRUE(low.ok() && high.ok());
        PluginHost* both[] = {&low, &high};
        std::vector<float> together[2];
        for (int k = 0; k < 2; ++k) both[k]->set("filter", 1.0f);
        for (int turn = 0; together[1].size() < alone[1].size(); ++turn)
            for (int k = 0; k < 2; ++k) {
                const auto left = static_cast<int64_t>(alone[k].size() - together[k].size());
                const std::vector<float> part =
                    both[k]->render(std::min<int64_t>(left, 1000 + 37 * turn), 512);
                together[k].insert(together[k].end(), part.begin(), part.end());
            }
        for (int k = 0; k < 2; ++k) EXPECT_EQ(together[k], alone[k]) << kRates[k] << " Hz";
    }
}

}  // namespace

namespace {

// Peak of each step of a render at `step` frames a step, from a few frames into it (the
// steps of a transport without a tempo map run at the step clock's own length, which the
// grid passes by a frame a step).
std::vector<float> step_peaks(const std::vector<float>& out, double step) {
    std::vector<float> peaks;
    for (int k = 0; (k + 1) * step <= static_cast<double>(out.size()); ++k) {
        float peak = 0.0f;
        for (auto f = static_cast<size_t>(std::ceil(k * step)) + 32;
             f < static_cast<size_t>(std::ceil((k + 1) * step)); ++f)
            peak = std::max(peak, std::fabs(out[f]));
        peaks.push_back(peak);
    }
    return peaks;
}

// A TB808 inserted with nothing set plays a kick on every beat; its step ports write the
// pattern playing, as a TB303's note ports write its notes.
TEST(Lv2Plugin, ANewDrumPlaysABeatAndTheStepPortsWriteThePattern) {
    PluginHost drum("TB808");
    drum.set("tempo", 120.0f);
    const double step = 44100.0 * 15.0 / 120.0;
    std::vector<float> peaks = step_peaks(drum.render(static_cast<int64_t>(16 * step), 256), step);
    for (size_t k = 0; k < peaks.size(); ++k)
        EXPECT_EQ(peaks[k] > 0.01f, k % 4 == 0) << "step " << k;

    drum.set("hit_3", 1.0f);
    drum.set("hit_5", 0.0f);
    peaks = step_peaks(drum.render(static_cast<int64_t>(8 * step), 256), step);
    for (size_t k = 0; k < peaks.size(); ++k)
        EXPECT_EQ(peaks[k] > 0.01f, k == 0 || k == 2) << "step " << k;

    PluginHost bass("TB303");
    bass.render(64, 64);
    bass.set("note_2", 57.0f);
    bass.render(64, 64);
    const std::vector<float> hz = lv2test::saved_reals(bass.save_record(), "Patterns");
    ASSERT_GE(hz.size(), 2u);
    EXPECT_FLOAT_EQ(hz[1], 220.0f);
    // The ports' defaults are the notes a new TB303 plays.
    EXPECT_EQ(static_cast<float>(synth::nearest_note(hz[0])), bass.get("note_1"));
}

}  // namespace

namespace {

// The factory presets as a host lists and loads them: each sounds once the transport rolls,
// a beat strikes on the steps it names, and a bass or sound takes the notes it names.
TEST(Lv2Plugin, EveryPresetIsListedLoadsAndPlaysWhatItsNameSays) {
    int beats = 0;
    for (const char* kind : {"TB303", "TB808", "OSC"}) {
        PluginHost probe(kind);
        const auto presets = probe.presets();
        EXPECT_GE(presets.size(), 3u) << kind;
        for (const auto& [uri, label] : presets) {
            SCOPED_TRACE(label);
            EXPECT_FALSE(label.empty()) << uri;
            PluginHost host(kind);
            host.set("tempo", 120.0f);
            ASSERT_TRUE(host.load_preset(uri));
            const double step = 44100.0 * 15.0 / 120.0;
            const std::vector<float> peaks =
                step_peaks(host.render(static_cast<int64_t>(16 * step), 512), step);
            EXPECT_GT(*std::max_element(peaks.begin(), peaks.end()), 0.05f);
            if (std::string(kind) == "TB808") {
                ++beats;
                for (size_t k = 0; k < peaks.size(); ++k) {
                    const std::string hit = "hit_" + std::to_string(k % 8 + 1);
                    EXPECT_EQ(peaks[k] > 0.01f, host.get(hit) == 1.0f) << "step " << k;
                }
            } else {
                const bool bass = std::string(kind) == "TB303";
                const std::vector<float> cells =
                    lv2test::saved_reals(host.save_record(), bass ? "Patterns" : "Notes");
                ASSERT_GE(cells.size(), 8u);
                for (size_t k = 0; k < 8; ++k) {
                    EXPECT_EQ(static_cast<float>(synth::nearest_note(cells[k])),
                              host.get("note_" + std::to_string(k + 1)))
                        << k;
                }
            }
        }
    }
    EXPECT_GE(beats, 3);
}

}  // namespace

namespace {

float peak_of(const std::vector<float>& out, size_t from, size_t to) {
    float peak = 0.0f;
    for (size_t f = from; f < to && f < out.size(); ++f) peak = std::max(peak, std::fabs(out[f]));
    return peak;
}

// A drum's note strikes at one level wherever in the step it lands, rolling or stopped, its
// velocity scaling it; a bass's note sounds at its pitch while the transport stands still.
TEST(Lv2Plugin, NotesStrikeAtOneLevelWhereverTheyLandAndSoundWhileStopped) {
    const double step = 44100.0 * 15.0 / 120.0;
    std::vector<float> peaks;
    for (double offset : {0.0, 0.2, 0.5, 0.8, 0.95}) {
        PluginHost drum("TB808");
        drum.set("tempo", 120.0f);
        drum.set("hit_1", 0.0f);
        drum.set("hit_5", 0.0f);
        const auto at = static_cast<int64_t>((3.0 + offset) * step);
        const std::vector<float> out =
            drum.render(at + static_cast<int64_t>(step), 512, {midi_at(at, {0x99, 36, 127})});
        peaks.push_back(peak_of(out, static_cast<size_t>(at), out.size()));
        EXPECT_EQ(peak_of(out, 0, static_cast<size_t>(at)), 0.0f);
    }
    for (float p : peaks) EXPECT_NEAR(p, peaks[0], 0.02f * peaks[0]) << p;
    EXPECT_GT(peaks[0], 0.1f);

    PluginHost stopped("TB808");
    stopped.keep_stopped();
    const std::vector<float> soft = stopped.render(20000, 512, {midi_at(1000, {0x90, 36, 64})});
    EXPECT_NEAR(peak_of(soft, 0, soft.size()), peaks[0] * 64.0f / 127.0f, 0.03f * peaks[0]);

    PluginHost bass("TB303");
    bass.keep_stopped();
    bass.set("channel", 2.0f);
    const std::vector<float> out =
        bass.render(44100, 512,
                    {midi_at(0, {0x90, 45, 100}), midi_at(100, {0x91, 57, 100}),
                     midi_at(30000, {0x81, 57, 0})});
    int rises = 0;  // upward zero crossings over a quarter second: 220 Hz
    for (size_t f = 2000; f < 2000 + 11025; ++f) rises += out[f - 1] < 0.0f && out[f] >= 0.0f;
    EXPECT_NEAR(rises, 55, 2);
    EXPECT_EQ(peak_of(out, 30000 + static_cast<size_t>(step) + 2, out.size()), 0.0f);  // released

    PluginHost other("TB303");  // a note on another channel than the one set is not heard
    other.keep_stopped();
    other.set("channel", 2.0f);
    EXPECT_EQ(peak_of(other.render(8000, 512, {midi_at(0, {0x90, 57, 100})}), 0, 8000), 0.0f);
}

}  // namespace

namespace {

// The outputs show each knob as it is now, moved by a port or by MIDI alike.
TEST(Lv2Plugin, TheReadoutsFollowTheKnobsThatMidiMoves) {
    PluginHost host("TB303");
    host.set("filter_level", 9.0f);
    host.render(64, 64);
    EXPECT_EQ(host.get("volume_now"), 0.5f);
    EXPECT_EQ(host.get("filter_level_now"), 9.0f);
    host.render(64, 64,
                {midi_at(host.position() + 10, {0xB0, 7, 100}),
                 midi_at(host.position() + 20, {0xB0, 74, 30})});
    auto engine = engine_instrument("TB303", 44100);
    desk::apply_cc(*engine, 7, 100);
    desk::apply_cc(*engine, 74, 30);
    EXPECT_EQ(host.get("volume_now"), engine->Volume.get());
    EXPECT_EQ(host.get("filter_hicutoff_now"), static_cast<float>(engine->Filter_HiCutOff.get()));
    EXPECT_NE(host.get("volume_now"), 0.5f);
    EXPECT_EQ(host.get("volume"), 0.5f);  // the input stays the host's
}

}  // namespace

namespace {

// A host that gives no time, or a transport that has not rolled yet: nothing of the pattern
// sounds (a fresh JACK server's transport stands still). Once it rolls, it plays.
TEST(Lv2Plugin, SilentUntilTheHostsTransportRolls) {
    for (const char* kind : {"TB303", "TB808", "OSC"}) {
        SCOPED_TRACE(kind);
        PluginHost host(kind);
        host.keep_stopped();
        const std::vector<float> still = host.render(44100, 512);
        EXPECT_EQ(peak_of(still, 0, still.size()), 0.0f);
        const std::vector<float> rolling =
            host.render(44100, 512, {position_at(44100, {120, 1, 3, 0})});
        EXPECT_GT(peak_of(rolling, 0, rolling.size()), 0.01f);
    }
}

}  // namespace

namespace {

// A count-in: the host rolls from beat -1 (positions below the song's start, every block).
// Nothing sounds before beat 0, where the first step begins, and the steps go on from it.
TEST(Lv2Plugin, ACountInIsSilentAndTheFirstStepBeginsAtBeatZero) {
    const double step = 44100.0 * 15.0 / 120.0;
    const int64_t zero = 22050;  // beat -1 at frame 0, 120 BPM
    std::vector<Event> positions;
    for (int64_t f = 0; f < 3 * 44100; f += 1024) {
        const double beat = std::round((-1.0 + f * 2.0 / 44100.0) * 1920.0) / 1920.0;
        const double bar = std::floor(beat / 4.0);
        positions.push_back(position_at(f, {120, 1, static_cast<int64_t>(bar), beat - 4.0 * bar}));
    }
    PluginHost host("TB808");
    host.keep_stopped();
    const std::vector<float> before = host.render(zero, 1024, positions);
    EXPECT_EQ(peak_of(before, 0, before.size()), 0.0f);
    const std::vector<float> after = host.render(static_cast<int64_t>(8 * step), 1024, positions);
    EXPECT_GT(peak_of(after, 0, 64), 0.01f);  // the first hit, at once
    const std::vector<float> peaks = step_peaks(after, step);
    for (size_t k = 0; k < peaks.size(); ++k)
        EXPECT_EQ(peaks[k] > 0.01f, k % 4 == 0) << "step " << k;
}

}  // namespace
