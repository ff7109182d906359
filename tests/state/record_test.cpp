// State records: sizes, byte layout, round trips, short files.
#include <gtest/gtest.h>

#include "state_helpers.h"

namespace SYNTH_NS {
namespace {

struct Offset {
    Kind kind;
    const char* field;
    int index;   // element (row * 255 + column for a bank)
    int offset;  // byte offset in the record
};

#if SYNTH_DESK
constexpr int kSizes[] = {1304, 260348, 260356};
constexpr int kBase[] = {1080, 260124, 260132};  // where the instrument part starts
constexpr Offset kOffsets[] = {
    {Kind::Osc, "OSC1_TYPE", 0, 4},
    {Kind::Osc, "OSC1_Toggle", 0, 16},
    {Kind::Osc, "OSC3_OFFSET", 0, 48},
    {Kind::Osc, "Notes", 0, 52},
    {Kind::Osc, "Notes", 254, 1068},
    {Kind::Osc, "Phase", 0, 1072},
    {Kind::Osc, "Pattern_Size", 0, 1172},
    {Kind::Osc, "Next_Pattern", 0, 1184},
    {Kind::Osc, "Pattern", 0, 1196},
    {Kind::Osc, "NoteDur", 0, 1200},
    {Kind::Osc, "NOISE_PARAM_3", 0, 1244},
    {Kind::Osc, "Filter_Speed", 0, 1300},
    {Kind::Tb303, "OSC_TYPE", 0, 4},
    {Kind::Tb303, "PARAM_2", 0, 12},
    {Kind::Tb303, "Patterns", 0, 16},
    {Kind::Tb303, "Patterns", 255, 1036},
    {Kind::Tb303, "Patterns", 65024, 260112},
    {Kind::Tb303, "Phase", 0, 260116},
    {Kind::Tb303, "Step", 0, 260220},
    {Kind::Tb303, "Filter_Speed", 0, 260344},
    {Kind::Tb808, "DRUM_FACTOR_1", 0, 4},
    {Kind::Tb808, "Drum_Phase", 0, 24},
    {Kind::Tb808, "Patterns", 0, 28},
    {Kind::Tb808, "Patterns", 65024, 260124},
    {Kind::Tb808, "Pattern_Chain", 0, 260240},
    {Kind::Tb808, "Filter_Speed", 0, 260352},
};
#else
constexpr int kSizes[] = {1232, 1204, 1216};
constexpr int kBase[] = {0, 0, 0};
constexpr Offset kOffsets[] = {
    {Kind::Osc, "Pattern_Size", 0, 92},   {Kind::Osc, "NoteDur", 0, 104},
    {Kind::Osc, "Volume", 0, 112},        {Kind::Osc, "Filter_HiCutOff", 0, 144},
    {Kind::Osc, "Filter_Speed", 0, 168},  {Kind::Osc, "OSC1_Toggle", 0, 172},
    {Kind::Osc, "OSC3_OFFSET", 0, 204},   {Kind::Osc, "Notes", 0, 208},
    {Kind::Osc, "Notes", 254, 1224},      {Kind::Osc, "Phase", 0, 1228},
    {Kind::Tb303, "Step", 0, 96},         {Kind::Tb303, "PARAM_1", 0, 172},
    {Kind::Tb303, "Notes", 0, 180},       {Kind::Tb303, "Phase", 0, 1200},
    {Kind::Tb808, "Step_Sample", 0, 100}, {Kind::Tb808, "DRUM_FACTOR_1", 0, 172},
    {Kind::Tb808, "Drum_Phase", 0, 192},  {Kind::Tb808, "Hits", 0, 196},
    {Kind::Tb808, "Hits", 254, 1212},
};
#endif

TEST(Record, SizesAndLittleEndianOffsets) {
    for (Kind k : kKinds) {
        auto inst = make(k);
        inst->id = 3;
        inst->stream = reinterpret_cast<FSOUND_STREAM*>(0x12345678);  // never written
        uint32_t value = 0x01020304;
        for (const Offset& o : kOffsets) {
            if (o.kind != k) continue;
            const FieldDesc& f = field(*inst, o.field);
            if (f.type == FieldType::Int)
                set_field_int(*inst, f, o.index, static_cast<int32_t>(++value));
            else
                set_field_real(*inst, f, o.index, static_cast<float>(++value));
        }
        const std::vector<uint8_t> b = save_bytes(*inst);
        const int kk = static_cast<int>(k);
        ASSERT_EQ(static_cast<int>(b.size()), kSizes[kk]) << inst->kind_name;

        value = 0x01020304;
        for (const Offset& o : kOffsets) {
            if (o.kind != k) continue;
            ++value;
            const uint32_t expected = field(*inst, o.field).type == FieldType::Int
                                          ? value
                                          : bits(static_cast<float>(value));
            EXPECT_EQ(word_at(b, static_cast<size_t>(o.offset)), expected)
                << inst->kind_name << " " << o.field << "[" << o.index << "]";
        }
        const size_t base = static_cast<size_t>(kBase[kk]);
        EXPECT_EQ(word_at(b, base), 0u) << "class identity word";
        EXPECT_EQ(word_at(b, base + 4), 0u) << "stream";
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[base + 8])), inst->kind_name);
        EXPECT_EQ(word_at(b, base + 88), 3u) << "id";
#if SYNTH_DESK
        EXPECT_EQ(word_at(b, 0), 0u);
        EXPECT_EQ(word_at(b, base - 4), 0u);
#endif
    }
}

TEST(Record, RoundTripRestoresEveryFieldButIdentity) {
    for (Kind k : kKinds) {
        auto saver = make(k);
        fill_valid(*saver, 1);
        const std::vector<uint32_t> saved = restored_words(*saver);
        const std::vector<uint8_t> record = save_bytes(*saver);

        // Into another instrument of the same kind: everything but its own identity.
        auto other = make(k);
        // A marker different from anything in the record, to show that the load leaves the pointer
        // alone.
        other->stream = reinterpret_cast<FSOUND_STREAM*>(0x42);
        const int other_id = other->id;
        load_bytes(*other, record);
        EXPECT_EQ(restored_words(*other), saved) << saver->kind_name;
        EXPECT_EQ(other->id.get(), other_id);
        EXPECT_EQ(other->stream, reinterpret_cast<FSOUND_STREAM*>(0x42));
        EXPECT_STREQ(other->kind_name, saver->kind_name);

        // Into the instrument that saved it, after it changed.
        fill_valid(*saver, 2);
        // Seed 2 replaces the values first, so the comparison below cannot pass on what was
        // already there.
        load_bytes(*saver, record);
        EXPECT_EQ(restored_words(*saver), saved) << saver->kind_name;
        // Saving again must give the same bytes, identity included, because this is the instrument
        // that wrote them.
        EXPECT_EQ(save_bytes(*saver), record);
    }
}

// Whole 32-bit elements inside the file take its values; everything else keeps its own.
TEST(Record, ShortFileAppliesOnlyWhatItCovers) {
    for (Kind k : kKinds) {
        auto saver = make(k);
        fill_valid(*saver, 1);
        const std::vector<uint8_t> record = save_bytes(*saver);
        const size_t size = record.size();
        for (size_t cut : {size_t{0}, size_t{3}, size_t{95}, size_t{96}, size_t{214}, size / 2,
                           size - 5, size - 1}) {
            auto loader = make(k);
            fill_valid(*loader, 2);
            const std::vector<uint32_t> before = restored_words(*loader);
            load_bytes(*loader, std::vector<uint8_t>(record.begin(), record.begin() + cut));
            const std::vector<uint32_t> after = restored_words(*loader);
            size_t n = 0;
            for (const FieldDesc& f : record_fields(*loader)) {
                if (!f.restored || !f.in_record()) continue;
                for (int i = 0; i < f.count(); ++i, ++n) {
                    const bool inside = static_cast<size_t>(f.offset) + 4u * (i + 1) <= cut;
                    const uint32_t want = inside ? word_at(record, f.offset + 4u * i) : before[n];
                    ASSERT_EQ(after[n], want)
                        << loader->kind_name << " cut " << cut << " " << f.name << "[" << i << "]";
                }
            }
        }
    }
}

#if !SYNTH_DESK
// A record of another kind is read with this kind's layout: the shared part, which comes
// first in the console records, lands right.
TEST(Record, ForeignKindKeepsTheSharedPart) {
    TB808 drum;
    drum.Volume = -0.25f;
    drum.Filter_HiCutOff = 700;
    OSC osc;
    load_bytes(osc, save_bytes(drum));
    EXPECT_EQ(osc.Volume.get(), -0.25f);
    EXPECT_EQ(osc.Filter_HiCutOff.get(), 700);
    EXPECT_STREQ(osc.kind_name, "OSC");
}
#endif

// A state saved at 133 BPM plays at its saved step length after a tempo change.
TEST(Record, SavedStepLengthOutlivesTempoChange) {
    OSC o;
    const std::vector<uint8_t> record = save_bytes(o);
    BPM = 140;
    // At 140 the step would be 661500 / 140 = 4725 samples, so the load has a different value to
    // overwrite.
    o.recalculate_NoteDur();
    load_bytes(o, record);
    BPM = 133;
    // A quarter of a beat at 44100 samples a second: 44100 * 60 / 133 / 4 = 4973.684.
    EXPECT_EQ(o.NoteDur.get(), 4973.684f);
    // The step ends between two frames: 4973 frames are still short of 4973.684, and the next one
    // passes it. At the 140 BPM length the step would have changed already.
    render_frames(o, 4973);
    EXPECT_EQ(o.Step.get(), 0);
    render_frames(o, 1);
    EXPECT_EQ(o.Step.get(), 1);
}

}  // namespace
}  // namespace SYNTH_NS
