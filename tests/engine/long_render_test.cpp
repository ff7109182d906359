// Long renders, bit for bit: a minute of each voice with its knobs moved along the way, and
// voices left idle (power off, rests, an empty pattern) for several lengths, each hashed
// with the record it saves at the end. The table golden/long_<generation>.txt was made by
// the engine before its fast paths (sweeps read back, idle voices in closed form, the
// filter's subnormal tail), so every fast path must render and leave exactly what frame
// by frame rendering did. SYNTH_GOLDEN_WRITE=1 rewrites the table, as for golden_test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/voices/notices.h"
#include "golden_table.h"
#include "render_helpers.h"

namespace SYNTH_NS {
namespace {

constexpr int kMinute = 60 * 44100;

struct Move {
    int frame;  // applied before this frame is rendered
    std::function<void(INSTRUMENT&)> change;
};

struct LongCase {
    std::string name;
    std::function<std::unique_ptr<INSTRUMENT>()> build;
    std::vector<Move> moves;
    int frames;
};

// Buffers of these byte lengths in turn: JACK- and plug-in-sized periods, the sound
// layer's, and lengths that are not a whole number of frames.
constexpr int kBlockBytes[] = {256, 4096, 1000, 65536, 12, 2002, 1024};

struct Hashes {
    golden::Fnv1a samples, record;  // record: the notice log, then the saved state
    long notices = 0;
};

void log_notice(const Notice& notice, void* context) {
    auto* h = static_cast<Hashes*>(context);
    char text[kNoticeTextSize];
    notice_text(notice, text);
    const std::string line = std::to_string(notice.code) + " " + text + "\n";
    h->record.add(line.data(), line.size());
    ++h->notices;
}

void hash_state(INSTRUMENT& inst, golden::Fnv1a& h) {
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    inst.save_state(f);
    std::rewind(f);
    unsigned char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) h.add(buf, n);
    std::fclose(f);
}

golden::Entry run(const LongCase& c) {
    BPM = 133;
    std::srand(1);
    const int next_id = INSTRUMENT::num;
    INSTRUMENT::num = 2;
    std::unique_ptr<INSTRUMENT> inst = c.build();
    INSTRUMENT::num = next_id;
    Hashes h;
    set_notice_hook(log_notice, &h);
    std::vector<uint8_t> buf(65536);
    size_t turn = 0, move = 0;
    for (int done = 0; done < c.frames;) {
        while (move < c.moves.size() && c.moves[move].frame <= done) c.moves[move++].change(*inst);
        int limit = c.frames;
        if (move < c.moves.size()) limit = c.moves[move].frame;
        const int block = kBlockBytes[turn++ % (sizeof kBlockBytes / sizeof kBlockBytes[0])];
        const int bytes = std::min(block, 4 * (limit - done));
        inst->callback(nullptr, buf.data(), bytes, nullptr);
        h.samples.add(buf.data(), static_cast<size_t>(bytes / 4 * 4));
        done += bytes / 4;
    }
    set_notice_hook(nullptr, nullptr);
    hash_state(*inst, h.record);
    BPM = 133;
    return {h.samples.value(), h.record.value(), h.notices};
}

// --- the voices ---

template <typename V>
V& as(INSTRUMENT& i) {
    return dynamic_cast<V&>(i);
}

void set_tempo(INSTRUMENT& i, int bpm) {
    BPM = bpm;
    i.recalculate_NoteDur();
}

void drum_pattern(TB808& d, int every) {
    for (int s = 0; s < synth::kPatternSteps; ++s) d.cell(s) = (s % every == 0) ? 1 : 0;
}

// Knob moves every voice shares, spread over the minute.
std::vector<Move> chain_moves() {
    return {
        {441000, [](INSTRUMENT& i) { i.Filter = 1; }},
            {700001, [](INSTRUMENT& i) { i.set_filter_HiCutOff(2600); }},
            {900000, [](INSTRUMENT& i) { i.Distort = 1; }},
            {1000333, [](INSTRUMENT& i) { set_tempo(i, 91); }},
            {1200000, [](INSTRUMENT& i) { i.Volume = -0.73f; }},
            {1300007, [](INSTRUMENT& i) { i.Power = 0; }},
            {1400000, [](INSTRUMENT& i) { i.Power = 1; }},
            {1500000, [](INSTRUMENT& i) { i.Enveloppe = 1 - i.Enveloppe; }},
            {1700000, [](INSTRUMENT& i) { i.Filter_Level = 31.0f; }},
            {1800000, [](INSTRUMENT& i) { set_tempo(i, 60); }},
            {2100000, [](INSTRUMENT& i) { i.Filter_Cut = 777.25f; }},
            {2200000, [](INSTRUMENT& i) { set_tempo(i, 133); }},
#if SYNTH_DESK
            {600000, [](INSTRUMENT& i) { i.LFO = 1; }},
            {1600000, [](INSTRUMENT& i) { i.Noise = 1; }},
            {2300000, [](INSTRUMENT& i) { i.set_Next_Pattern(3); }},
#endif
    };
}

std::vector<Move> with(std::vector<Move> moves, std::vector<Move> more) {
    for (auto& m : more) moves.push_back(std::move(m));
    std::sort(moves.begin(), moves.end(),
              [](const Move& a, const Move& b) { return a.frame < b.frame; });
    return moves;
}

template <typename V>
std::function<std::unique_ptr<INSTRUMENT>()> make(std::function<void(V&)> tune) {
    return [tune] {
        auto v = std::make_unique<V>();
        v->Power = 1;
        if (tune) tune(*v);
        return std::unique_ptr<INSTRUMENT>(std::move(v));
    };
}

std::vector<LongCase> minute_cases() {
    std::vector<LongCase> c;
    c.push_back(
        {"osc_minute", make<OSC>(nullptr),
         with(chain_moves(), {{300000, [](INSTRUMENT& i) { as<OSC>(i).OSC3_Toggle = 1; }},
                              {800000, [](INSTRUMENT& i) { as<OSC>(i).OSC1_FACTOR = 1.3f; }},
                              {1100000, [](INSTRUMENT& i) { as<OSC>(i).Notes[2] = 0.0f; }},
                              {1900000, [](INSTRUMENT& i) { as<OSC>(i).Phase = 0.61f; }}}),
         kMinute});
    c.push_back({"tb303_minute", make<TB303>(nullptr),
                 with(chain_moves(),
                      {
                          {300000, [](INSTRUMENT& i) { as<TB303>(i).PARAM_1 = 0.5f; }},
                              {800000, [](INSTRUMENT& i) { as<TB303>(i).PARAM_2 = 0.37f; }},
                              {1100000, [](INSTRUMENT& i) { as<TB303>(i).cell(3) = 0.0f; }},
                              {1900000, [](INSTRUMENT& i) { as<TB303>(i).Transpose = 1.5f; }},
#if SYNTH_DESK
                              {2000000, [](INSTRUMENT& i) { as<TB303>(i).OSC_TYPE = 3; }},
#endif
                          {
                              2400000, [](INSTRUMENT& i) { as<TB303>(i).Phase = 0.2f; }
                          }
                      }),
                 kMinute});
    c.push_back(
        {"tb808_minute", make<TB808>([](TB808& d) { drum_pattern(d, 1); }),
         with(chain_moves(), {{200000, [](INSTRUMENT& i) { as<TB808>(i).DRUM_FACTOR_1 = 1700; }},
                              {350000, [](INSTRUMENT& i) { as<TB808>(i).DRUM_FACTOR_2 = 0.9995f; }},
                              {500000, [](INSTRUMENT& i) { drum_pattern(as<TB808>(i), 3); }},
                              {650000, [](INSTRUMENT& i) { as<TB808>(i).DRUM_FACTOR_3 = 15.0f; }},
                              {800000, [](INSTRUMENT& i) { as<TB808>(i).DRUM_FACTOR_4 = 1.3f; }},
                              {1150000, [](INSTRUMENT& i) { as<TB808>(i).Own_BPM = 120.5f; }},
                              {1250000, [](INSTRUMENT& i) { as<TB808>(i).Own_BPM = 0.0f; }},
                              {1900000, [](INSTRUMENT& i) { as<TB808>(i).Drum_Phase = 3.0f; }},
                              {1950000, [](INSTRUMENT&) { BPM = 40; }},
                              {2050000, [](INSTRUMENT& i) { drum_pattern(as<TB808>(i), 2); }}}),
         kMinute});
    // A long pattern of distinct notes, and steps longer than the sweeps kept.
    c.push_back({"tb303_long_pattern",
                 make<TB303>([](TB303& t) {
                     t.Pattern_Size = synth::kPatternSteps;
                     for (int s = 0; s < synth::kPatternSteps; ++s) t.cell(s) = 20.0f + 3.0f * s;
                     t.Filter = 1;
                 }),
                 {{1300000, [](INSTRUMENT& i) { set_tempo(i, 55); }}},
                 kMinute});
    c.push_back({"tb808_slow",
                 make<TB808>([](TB808& d) {
                     drum_pattern(d, 2);
                     d.Filter = 1;
                 }),
                 {{0, [](INSTRUMENT& i) { set_tempo(i, 50); }}},
                 kMinute / 2});
    // Rests with the filter on: the spring rings down into subnormal numbers.
    c.push_back({"osc_rests_filter",
                 make<OSC>([](OSC& o) {
                     o.Filter = 1;
                     for (int s = 1; s < 8; ++s) o.Notes[s] = 0.0f;
                 }),
                 {{900000, [](INSTRUMENT& i) { i.Filter_Level = 9000.0f; }},
                  {1000000, [](INSTRUMENT& i) { i.Volume = 1.0e30f; }}},
                 kMinute / 2});
    c.push_back({"tb303_rests_filter",
                 make<TB303>([](TB303& t) {
                     t.Filter = 1;
                     t.Enveloppe = 0;
                     for (int s = 2; s < 16; ++s) t.cell(s) = 0.0f;
                 }),
                 {},
                 kMinute / 2});
    return c;
}

// Idle voices for several lengths: the record saved afterwards and the silence.
std::vector<LongCase> idle_cases() {
    std::vector<LongCase> c;
    for (int n : {1, 4973, 4974, 4975, 65536, 100003, 1234567}) {
        const std::string len = "_" + std::to_string(n);
        c.push_back({"osc_off" + len, make<OSC>([](OSC& o) { o.Power = 0; }), {}, n});
        c.push_back({"tb303_off" + len,
                     make<TB303>([](TB303& t) {
                         t.Power = 0;
                         t.Phase = 0.25f;
                     }),
                     {},
                     n});
        c.push_back({"tb808_empty" + len, make<TB808>(nullptr), {}, n});
        c.push_back({"tb808_off" + len,
                     make<TB808>([](TB808& d) {
                         drum_pattern(d, 1);
                         d.Power = 0;
                     }),
                     {},
                     n});
        c.push_back({"tb808_rests_filter" + len,
                     make<TB808>([](TB808& d) {
                         d.cell(0) = 1;
                         d.Filter = 1;
                     }),
                     {},
                     n});
        c.push_back({"osc_silent_filter" + len,
                     make<OSC>([](OSC& o) {
                         o.OSC1_Toggle = o.OSC2_Toggle = 0;
                         o.Filter = 1;
                         o.Filter_Pos = 3.0f;
                     }),
                     {},
                     n});
    }
    return c;
}

#ifndef SYNTH_LONG_TABLE
#error "SYNTH_LONG_TABLE names this generation's table of long renders"
#endif

void check(const std::vector<LongCase>& cases, const char* table_name) {
    golden::Table got;
    for (const LongCase& c : cases) got[c.name] = run(c);
    golden::Table want = golden::read_table(SYNTH_LONG_TABLE);
    if (std::getenv("SYNTH_GOLDEN_WRITE") != nullptr) {
        for (const auto& [name, e] : got) want[name] = e;
        ASSERT_TRUE(golden::write_table(SYNTH_LONG_TABLE, want));
        GTEST_SKIP() << "rewrote " << table_name;
    }
    for (const auto& [name, entry] : got) {
        auto it = want.find(name);
        if (it == want.end()) {
            ADD_FAILURE() << name << ": not in the table";
            continue;
        }
        EXPECT_EQ(entry.samples, it->second.samples) << name << ": samples differ";
        EXPECT_EQ(entry.notices, it->second.notices) << name << ": notices or saved record differ";
        EXPECT_EQ(entry.notice_count, it->second.notice_count) << name << ": notice count differs";
    }
}

TEST(LongRenders, AMinuteOfEachVoiceWithKnobsMovedRendersAsRecorded) {
    check(minute_cases(), "minute renders");
}

TEST(LongRenders, IdleVoicesLeaveTheRecordAsRecorded) { check(idle_cases(), "idle renders"); }

}  // namespace
}  // namespace SYNTH_NS
