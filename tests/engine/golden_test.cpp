// Every case of the table below renders bit for bit as recorded in golden/<generation>.txt:
// each voice with the effects off, each alone and all on, tuned and odd settings, tempo
// and pattern changes, and the notices with their frames. Blocks of several lengths (one
// of them not a whole number of frames) are used in turn, since a render must not depend
// on how the sound layer cuts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/voices/notices.h"
#include "golden_table.h"
#include "render_helpers.h"

namespace SYNTH_NS {
namespace {

using Build = std::function<std::unique_ptr<INSTRUMENT>()>;
using Change = std::function<void(INSTRUMENT&)>;

struct Case {
    std::string name;
    Build build;
    Change midway;  // applied between the two halves of the render, if set
    int frames;
    int bpm = 133;  // the tempo the instrument is built with
};

struct NoticeLog {
    long base = 0;
    golden::Fnv1a hash;
    long count = 0;
};

void log_notice(const Notice& notice, void* context) {
    auto* log = static_cast<NoticeLog*>(context);
    char text[kNoticeTextSize];
    notice_text(notice, text);
    const std::string line = std::to_string(log->base + notice.frame) + " " +
                             std::to_string(notice.code) + " " + text + "\n";
    log->hash.add(line.data(), line.size());
    ++log->count;
}

constexpr int kBlockBytes[] = {4096, 1000, 65536, 12, 2002};

// Frames `from` to `to` of the render, in blocks taken in turn from kBlockBytes.
void render_into(INSTRUMENT& inst, int from, int to, NoticeLog& log, golden::Fnv1a& samples) {
    std::vector<uint8_t> buf(65536);
    size_t turn = static_cast<size_t>(from);
    for (int done = from; done < to;) {
        const int block = kBlockBytes[turn++ % (sizeof kBlockBytes / sizeof kBlockBytes[0])];
        const int bytes = std::min(block, 4 * (to - done));
        log.base = done;
        inst.callback(nullptr, buf.data(), bytes, nullptr);
        samples.add(buf.data(), static_cast<size_t>(bytes / 4 * 4));
        done += bytes / 4;
    }
}

golden::Entry run(const Case& c) {
    BPM = c.bpm;
    std::srand(1);  // default TB303 notes as at program start
    // The id shows in the notices: the same for every case, whatever was built before.
    const int next_id = INSTRUMENT::num;
    INSTRUMENT::num = 3;
    std::unique_ptr<INSTRUMENT> inst = c.build();
    INSTRUMENT::num = next_id;
    NoticeLog log;
    golden::Fnv1a samples;
    set_notice_hook(log_notice, &log);
    render_into(*inst, 0, c.frames / 2, log, samples);
    if (c.midway) c.midway(*inst);
    render_into(*inst, c.frames / 2, c.frames, log, samples);
    set_notice_hook(nullptr, nullptr);
    BPM = 133;
    return {samples.value(), log.hash.value(), log.count};
}

// --- the voices as the cases build them ---

struct Effects {
    const char* name;
    int envelope, distortion, filter, lfo, noise;
};
const Effects kEffects[] = {
    {"off", 0, 0, 0, 0, 0},     {"env", 1, 0, 0, 0, 0}, {"dist", 0, 1, 0, 0, 0},
    {"filter", 0, 0, 1, 0, 0},  {"lfo", 0, 0, 0, 1, 0}, {"noise", 0, 0, 0, 0, 1},
    {"env_lfo", 1, 0, 0, 1, 0},  // the LFO is heard only through the envelope
    {"all", 1, 1, 1, 1, 1},
};

void switch_effects(INSTRUMENT& i, const Effects& e) {
    i.Power = 1;
    i.Enveloppe = e.envelope;
    i.Distort = e.distortion;
    i.Filter = e.filter;
#if SYNTH_DESK
    i.LFO = e.lfo;
    i.Noise = e.noise;
#endif
}

// Hits differ from row to row so that a pattern change is heard.
void drum_hits(TB808& d) {
#if SYNTH_DESK
    for (int p = 0; p < synth::kPatterns; ++p)
        for (int s = 0; s < synth::kPatternSteps; ++s)
            d.Patterns[p][s] = ((p + s) % 3 == 0) ? 1 : 0;
#else
    for (int s = 0; s < 8; ++s) d.Hits[s] = (s % 3 == 0) ? 1 : 0;
#endif
}

template <typename V>
std::unique_ptr<V> make_voice() {
    auto v = std::make_unique<V>();
    if constexpr (std::is_same_v<V, TB808>) drum_hits(*v);
    return v;
}

// A case of voice V: effects `e`, then `tune` for the voice's own settings.
template <typename V>
Build voice(const Effects& e, std::function<void(V&)> tune = nullptr) {
    return [e, tune] {
        auto v = make_voice<V>();
        switch_effects(*v, e);
        if (tune) tune(*v);
        return std::unique_ptr<INSTRUMENT>(std::move(v));
    };
}

const Effects& all_on() { return kEffects[7]; }

bool in_generation(const Effects& e) { return SYNTH_DESK || (e.lfo == 0 && e.noise == 0); }

// Settings away from the defaults, shared by the "tuned" cases of every voice.
void tune_chain(INSTRUMENT& i) {
    i.Volume = 0.8f;
    i.Distort_Level = 0.7f;
    i.DISTORT_PARAM_1 = 1.6f;
    i.DISTORT_PARAM_2 = 3.0f;
    i.Enveloppe_Level = 0.6f;
    i.Filter_Level = 14.0f;
    i.set_filter_HiCutOff(3400);
#if SYNTH_DESK
    i.LFO_PARAM_2 = 700.0f;
    i.NOISE_PARAM_1 = 40.0f;
    i.NOISE_PARAM_2 = 0.37f;
    i.NOISE_PARAM_3 = 3.0f;
#endif
}

template <typename V>
void add_voice_cases(std::vector<Case>& cases, const std::string& kind) {
    for (const Effects& e : kEffects)
        if (in_generation(e)) cases.push_back({kind + "_" + e.name, voice<V>(e), nullptr, 60000});

    const Effects& all = all_on();
    auto tuned = [](V& v) { tune_chain(v); };
    cases.push_back({kind + "_tuned", voice<V>(all, tuned), nullptr, 60000});
    cases.push_back(
        {kind + "_power_off_midway", voice<V>(all), [](INSTRUMENT& i) { i.Power = 0; }, 30000});
    cases.push_back({kind + "_tempo_change", voice<V>(all),
                     [](INSTRUMENT& i) {
                         BPM = 200;
                         i.recalculate_NoteDur();
                     },
                     60000});
    // TB808 reads BPM every frame; the step length waits for recalculate_NoteDur.
    cases.push_back(
        {kind + "_tempo_unapplied", voice<V>(all), [](INSTRUMENT&) { BPM = 90; }, 30000});
    cases.push_back({kind + "_tempo_zero", voice<V>(all), nullptr, 3000, 0});
    cases.push_back({kind + "_fast_tempo", voice<V>(all), nullptr, 60000, 600});
    cases.push_back({kind + "_cutoff_midway", voice<V>(all),
                     [](INSTRUMENT& i) {
                         for (int k = 0; k < 7; ++k) i.set_Filter_HiCutOff_Lower();
                     },
                     30000});
    cases.push_back({kind + "_filter_near_nyquist",
                     voice<V>(all, [](V& v) { v.set_filter_HiCutOff(21900); }), nullptr, 20000});
    cases.push_back(
        {kind + "_step_beyond_bank", voice<V>(all, [](V& v) { v.Step = 300; }), nullptr, 12000});
    cases.push_back({kind + "_loud", voice<V>(all, [](V& v) { v.Volume = 1.7f; }), nullptr, 12000});
    // Several rounds of the pattern, so that each step is heard again; then steps longer
    // than the voices keep from one round to the next (at 50 BPM).
    cases.push_back({kind + "_rounds", voice<V>(all), nullptr, 260000});
    cases.push_back({kind + "_slow_rounds", voice<V>(all), nullptr, 240000, 50});
    // The filter's running cut-off moved in the middle of a step, as a state load does.
    cases.push_back({kind + "_cut_moved_midway", voice<V>(all),
                     [](INSTRUMENT& i) { i.Filter_Cut = 5000.5f; }, 120000});
    cases.push_back({kind + "_filter_on_midway", voice<V>(all, [](V& v) { v.Filter = 0; }),
                     [](INSTRUMENT& i) { i.Filter = 1; }, 120000});
    cases.push_back({kind + "_odd_distortion",
                     voice<V>(all,
                              [](V& v) {
                                  v.DISTORT_PARAM_2 = 0.0f;
                                  v.Distort_Level = -2.0f;
                              }),
                     nullptr, 12000});
#if SYNTH_DESK
    cases.push_back({kind + "_chain",
                     voice<V>(all,
                              [](V& v) {
                                  v.Pattern_Chain = 1;
                                  v.Pattern_Count = 5;
                              }),
                     nullptr, 200000, 600});
    cases.push_back({kind + "_queued_pattern", voice<V>(all),
                     [](INSTRUMENT& i) { i.set_Next_Pattern(7); }, 60000, 300});
    cases.push_back({kind + "_lfo_rewind",
                     voice<V>(all, [](V& v) { v.LFO_Phase = 8388608.0f - 3000.0f; }), nullptr,
                     12000});
    cases.push_back({kind + "_lfo_divisor_zero", voice<V>(all, [](V& v) { v.LFO_PARAM_2 = 0.0f; }),
                     nullptr, 12000});
    cases.push_back({kind + "_noise_odd",
                     voice<V>(all,
                              [](V& v) {
                                  v.NOISE_PARAM_2 = 0.0f;
                                  v.NOISE_PARAM_3 = 0.0f;
                              }),
                     [](INSTRUMENT& i) { i.NOISE_PARAM_2 = -0.8f; }, 12000});
#endif
}

// A case of voice V with every effect on and its own settings.
template <typename V>
Case all_on_with(const std::string& name, std::function<void(V&)> tune, int frames) {
    return {name, voice<V>(all_on(), std::move(tune)), nullptr, frames};
}

std::vector<Case> cases() {
    std::vector<Case> c;
    add_voice_cases<OSC>(c, "osc");
    add_voice_cases<TB303>(c, "tb303");
    add_voice_cases<TB808>(c, "tb808");
    c.push_back(all_on_with<OSC>(
        "osc_three_oscillators",
        [](OSC& o) {
            o.OSC3_Toggle = 1;
            o.OSC2_FACTOR = 2.0f;
            o.OSC3_OFFSET = 0.37f;
            for (int s = 0; s < 8; ++s) o.Notes[s] = NoteFreq(9 * s + 30);
        },
        60000));
    // The waveforms change in the middle of the rounds, and the phase moves mid-step.
    c.push_back({"osc_factor_midway", voice<OSC>(all_on()),
                 [](INSTRUMENT& i) { dynamic_cast<OSC&>(i).OSC1_FACTOR = 1.5f; }, 200000});
    c.push_back({"osc_phase_midway", voice<OSC>(all_on()),
                 [](INSTRUMENT& i) { dynamic_cast<OSC&>(i).Phase = 0.3f; }, 120000});
    c.push_back({"tb303_offset_midway", voice<TB303>(all_on()),
                 [](INSTRUMENT& i) { dynamic_cast<TB303&>(i).PARAM_2 = 0.25f; }, 200000});
    c.push_back({"tb303_phase_midway", voice<TB303>(all_on()),
                 [](INSTRUMENT& i) { dynamic_cast<TB303&>(i).Phase = 0.3f; }, 120000});
    c.push_back(all_on_with<OSC>(
        "osc_factor_zero", [](OSC& o) { o.OSC1_FACTOR = 0.0f; }, 12000));
    c.push_back(all_on_with<OSC>(
        "osc_negative_note", [](OSC& o) { o.Notes[0] = -300.0f; }, 12000));
    c.push_back(all_on_with<TB303>(
        "tb303_param1_zero", [](TB303& t) { t.PARAM_1 = 0.0f; }, 12000));
    c.push_back(all_on_with<TB303>(
        "tb303_params",
        [](TB303& t) {
            t.PARAM_1 = 0.5f;
            t.PARAM_2 = 0.25f;
        },
        30000));
#if SYNTH_DESK
    for (int type : {2, 3, 4})
        c.push_back(all_on_with<TB303>(
            "tb303_wave" + std::to_string(type), [type](TB303& t) { t.OSC_TYPE = type; }, 30000));
#endif
    c.push_back(all_on_with<TB808>(
        "tb808_drum_factors",
        [](TB808& d) {
            d.DRUM_FACTOR_1 = 900;
            d.DRUM_FACTOR_2 = 0.9995f;
            d.DRUM_FACTOR_3 = 3.0f;
            d.DRUM_FACTOR_4 = 1.7f;
        },
        30000));
    return c;
}

#ifndef SYNTH_GOLDEN_TABLE
#error "SYNTH_GOLDEN_TABLE names this generation's table"
#endif

TEST(Golden, RendersMatchTheTable) {
    golden::Table got;
    for (const Case& c : cases()) got[c.name] = run(c);
    if (std::getenv("SYNTH_GOLDEN_WRITE") != nullptr) {
        ASSERT_TRUE(golden::write_table(SYNTH_GOLDEN_TABLE, got));
        GTEST_SKIP() << "rewrote " << SYNTH_GOLDEN_TABLE;
    }
    const golden::Table want = golden::read_table(SYNTH_GOLDEN_TABLE);
    ASSERT_FALSE(want.empty()) << "no table at " << SYNTH_GOLDEN_TABLE;
    for (const auto& [name, entry] : got) {
        auto it = want.find(name);
        if (it == want.end()) {
            ADD_FAILURE() << name << ": not in the table";
            continue;
        }
        EXPECT_EQ(entry.samples, it->second.samples) << name << ": samples differ";
        EXPECT_EQ(entry.notices, it->second.notices) << name << ": notices differ";
        EXPECT_EQ(entry.notice_count, it->second.notice_count) << name << ": notice count differs";
    }
    for (const auto& [name, entry] : want)
        if (got.count(name) == 0) ADD_FAILURE() << name << ": in the table but no longer rendered";
}

}  // namespace
}  // namespace SYNTH_NS
