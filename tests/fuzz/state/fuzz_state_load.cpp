// Compiled once per generation. Loads a fuzzed record, checks the ranges a load promises,
// and on a sample of the inputs renders a block and prints the status text; any fault
// aborts the fuzzer.
//
// Speed: a desk record is 260 KB, and loading one in full before every input to start
// from a known state cost more than the input itself. Instead the fields an input can
// have touched (the bytes it was laid over) are set back to their fresh values before
// the next one, and a full reload happens only after a render, which moves state the
// input did not cover. Every input therefore starts from the fresh record.
#include "fuzz_state_load.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/instrument.h"
#include "engine/tables/fields.h"

namespace SYNTH_NS {

namespace {

#define CHECK(cond)                                                                      \
    do {                                                                                 \
        if (!(cond)) {                                                                   \
            std::fprintf(stderr, "fuzz_state: %s failed at line %d\n", #cond, __LINE__); \
            std::abort();                                                                \
        }                                                                                \
    } while (0)

// One render in this many inputs, chosen by the input's hash so that a crash in the
// render replays from the input alone.
constexpr uint32_t kRenderOneIn = 16;

// Byte ranges of the record, [low, high).
struct Span {
    size_t low = 0, high = 0;
};

struct Rig {
    std::unique_ptr<INSTRUMENT> instrument;  // reused: building a desk bank is slow
    std::vector<uint8_t> fresh;              // its record as built
    std::vector<uint8_t> record;             // desk: the fresh record with the last input over it
    Span touched[2];                         // what the last input was laid over
    bool rendered = false;                   // the last input ran the voices
};

std::unique_ptr<INSTRUMENT> make(int kind) {
    if (kind == 0) return std::make_unique<OSC>();
    if (kind == 1) return std::make_unique<TB303>();
    return std::make_unique<TB808>();
}

std::vector<uint8_t> saved(INSTRUMENT& inst) {
    char* text = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&text, &size);
    inst.save_state(f);
    std::fclose(f);
    std::vector<uint8_t> bytes(text, text + size);
    std::free(text);
    return bytes;
}

void load(INSTRUMENT& inst, const uint8_t* bytes, size_t size) {
    // fmemopen refuses an empty buffer: an empty file is /dev/null.
    FILE* f = size == 0 ? std::fopen("/dev/null", "rb")
                        : fmemopen(const_cast<uint8_t*>(bytes), size, "rb");
    CHECK(f != nullptr);
    inst.load_state(f);
    std::fclose(f);
}

Rig& rig(int kind) {
    static Rig rigs[3];
    Rig& r = rigs[kind];
    if (!r.instrument) {
        r.instrument = make(kind);
        r.fresh = saved(*r.instrument);
        r.record = r.fresh;
    }
    return r;
}

uint32_t word_at(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | bytes[at + static_cast<size_t>(i)];
    return v;
}

// The indices of a 4-byte field's elements that begin inside `span`.
Span elements_in(const FieldDesc& f, const Span& span) {
    const size_t first = static_cast<size_t>(f.offset);
    const size_t count = static_cast<size_t>(f.count());
    const size_t low = span.low > first ? (span.low - first) / 4 : 0;
    const size_t high = span.high > first ? std::min(count, (span.high - first + 3) / 4) : 0;
    return Span{std::min(low, high), high};
}

// Sets the elements of restored fields that begin inside `span` to their fresh values,
// as a load of the fresh record would (fresh values lie in range, so no clamping).
void restore(INSTRUMENT& inst, const std::vector<uint8_t>& fresh, const Span& span) {
    for (const FieldDesc& f : record_fields(inst)) {
        if (!f.restored || (f.type != FieldType::Int && f.type != FieldType::Real)) continue;
        const Span e = elements_in(f, span);
        for (size_t i = e.low; i < e.high; ++i) {
            const uint32_t w = word_at(fresh, static_cast<size_t>(f.offset) + 4 * i);
            if (f.type == FieldType::Int) {
                set_field_int(inst, f, static_cast<int>(i), static_cast<int32_t>(w));
            } else {
                float v;
                std::memcpy(&v, &w, 4);
                set_field_real(inst, f, static_cast<int>(i), v);
            }
        }
    }
}

// Brings the instrument and the desk record back to the fresh record.
void reset(Rig& r) {
    if (r.rendered) {
        load(*r.instrument, r.fresh.data(), r.fresh.size());
        r.rendered = false;
    } else {
        for (const Span& s : r.touched) restore(*r.instrument, r.fresh, s);
    }
    for (const Span& s : r.touched)
        std::copy(r.fresh.begin() + static_cast<long>(s.low),
                  r.fresh.begin() + static_cast<long>(s.high),
                  r.record.begin() + static_cast<long>(s.low));
}

// The desk records are 260 KB, beyond what the fuzzer explores: for them the input is
// laid over the fresh record, its first 224 bytes on the instrument part (at the end) and
// the rest on the voice part from the start; an input shorter than 224 bytes makes a
// file cut inside the instrument part. A console record is the input itself.
// Returns the file's size; its bytes are r.record (desk) or the input (console).
size_t lay_over(Rig& r, const uint8_t* data, size_t size) {
    if (!SYNTH_DESK) {
        r.touched[0] = Span{0, r.fresh.size()};
        r.touched[1] = Span{};
        return size;
    }
    constexpr size_t kPart = 224;
    const size_t base = r.record.size() - kPart;
    const size_t head = std::min(size, kPart);
    std::copy(data, data + head, r.record.begin() + static_cast<long>(base));
    const size_t tail = std::min(size - head, base);
    std::copy(data + head, data + head + tail, r.record.begin());
    r.touched[0] = Span{base, r.record.size()};
    r.touched[1] = Span{0, tail};
    return size < kPart ? base + size : r.record.size();
}

// The real fields an input may have set are finite; the others hold fresh values.
void check_ranges(INSTRUMENT& inst, const Rig& r) {
    CHECK(inst.Pattern_Size >= 1 && inst.Pattern_Size <= synth::kPatternSteps);
    CHECK(inst.Step >= 0 && inst.Step < inst.Pattern_Size);
    CHECK(inst.Step_Sample >= 0 && inst.Step_Sample <= Frequency * 15);
    CHECK(inst.NoteDur != 0.0f && std::fabs(inst.NoteDur.get()) <= Frequency * 15.0f);
    CHECK(inst.Filter_Damping >= 0.0f && inst.Filter_Damping <= 1.0f);
    CHECK(inst.Filter_Coef >= 0.0f && inst.Filter_Coef <= 4.0f);
#if SYNTH_DESK
    CHECK(inst.Pattern >= 0 && inst.Pattern <= synth::kLastPattern);
    CHECK(inst.Next_Pattern >= 0 && inst.Next_Pattern <= synth::kLastPattern);
#endif
    for (const FieldDesc& f : record_fields(inst)) {
        if (f.type != FieldType::Real) continue;
        const sreal* v = static_cast<const sreal*>(f.locate(inst));
        for (const Span& s : r.touched) {
            const Span e = elements_in(f, s);
            for (size_t i = e.low; i < e.high; ++i) CHECK(std::isfinite(v[i].get()));
        }
    }
}

uint32_t hash(const uint8_t* data, size_t size) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
    return h;
}

}  // namespace

void fuzz_state_load(int kind, const uint8_t* data, size_t size) {
    Rig& r = rig(kind);
    INSTRUMENT& inst = *r.instrument;
    reset(r);
    const size_t file_size = lay_over(r, data, size);
    load(inst, SYNTH_DESK ? r.record.data() : data, file_size);
    check_ranges(inst, r);
    static const char* const kNames[] = {"OSC", "TB303", "TB808"};
    CHECK(inst.stream == nullptr && std::strcmp(inst.kind_name, kNames[kind]) == 0);

    if (hash(data, size) % kRenderOneIn != 0) return;
    r.rendered = true;
    static uint8_t block[4 * 2048];
    CHECK(inst.callback(nullptr, block, sizeof block, nullptr) == 1);
    CHECK(inst.Step >= 0 && inst.Step < inst.Pattern_Size);
    inst.affiche();
}

}  // namespace SYNTH_NS
