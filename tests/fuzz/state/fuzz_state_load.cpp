// Compiled once per generation. Loads a fuzzed record, checks the ranges a load promises,
// renders a block and prints the status text; any fault aborts the fuzzer.
#include "fuzz_state_load.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/fields.h"
#include "engine/instrument.h"

namespace SYNTH_NS {

namespace {

#define CHECK(cond)                                                          \
    do {                                                                     \
        if (!(cond)) {                                                       \
            std::fprintf(stderr, "fuzz_state: %s failed at line %d\n", #cond, __LINE__); \
            std::abort();                                                    \
        }                                                                    \
    } while (0)

struct Rig {
    std::unique_ptr<INSTRUMENT> instrument;  // reused: building a desk bank is slow
    std::vector<uint8_t> fresh;              // its record as built, loaded before each input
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

void load(INSTRUMENT& inst, const std::vector<uint8_t>& bytes) {
    // fmemopen refuses an empty buffer: an empty file is /dev/null.
    FILE* f = bytes.empty() ? std::fopen("/dev/null", "rb")
                            : fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb");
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
    }
    return r;
}

// The desk records are 260 KB, beyond what the fuzzer explores: for them the input is
// laid over the fresh record, its first 224 bytes on the instrument part (at the end) and
// the rest on the voice part from the start; an input shorter than 224 bytes makes a
// file cut inside the instrument part. A console record is the input itself.
std::vector<uint8_t> record_of(const Rig& r, const uint8_t* data, size_t size) {
    if (!SYNTH_DESK) return std::vector<uint8_t>(data, data + size);
    constexpr size_t kPart = 224;
    std::vector<uint8_t> record = r.fresh;
    const size_t base = record.size() - kPart;
    const size_t head = std::min(size, kPart);
    std::copy(data, data + head, record.begin() + static_cast<long>(base));
    if (size < kPart) record.resize(base + size);
    const size_t tail = std::min(size - head, base);
    std::copy(data + head, data + head + tail, record.begin());
    return record;
}

void check_ranges(INSTRUMENT& inst) {
    CHECK(inst.Pattern_Size >= 1 && inst.Pattern_Size <= 255);
    CHECK(inst.Step >= 0 && inst.Step < inst.Pattern_Size);
    CHECK(inst.Step_Sample >= 0 && inst.Step_Sample <= Frequency * 15);
    CHECK(inst.NoteDur != 0.0f && std::fabs(inst.NoteDur.get()) <= Frequency * 15.0f);
    CHECK(inst.Filter_Damping >= 0.0f && inst.Filter_Damping <= 1.0f);
    CHECK(inst.Filter_Coef >= 0.0f && inst.Filter_Coef <= 4.0f);
#if SYNTH_DESK
    CHECK(inst.Pattern >= 0 && inst.Pattern <= 254);
    CHECK(inst.Next_Pattern >= 0 && inst.Next_Pattern <= 254);
#endif
    for (const FieldDesc& f : record_fields(inst)) {
        if (f.type != FieldType::Real) continue;
        const sreal* v = static_cast<const sreal*>(f.locate(inst));
        for (int i = 0; i < f.count(); ++i) CHECK(std::isfinite(v[i].get()));
    }
}

}  // namespace

void fuzz_state_load(int kind, const uint8_t* data, size_t size) {
    Rig& r = rig(kind);
    INSTRUMENT& inst = *r.instrument;
    load(inst, r.fresh);
    load(inst, record_of(r, data, size));
    check_ranges(inst);
    static const char* const kNames[] = {"OSC", "TB303", "TB808"};
    CHECK(inst.stream == nullptr && std::strcmp(inst.kind_name, kNames[kind]) == 0);

    static uint8_t block[4 * 2048];
    CHECK(inst.callback(nullptr, block, sizeof block, nullptr) == 1);
    CHECK(inst.Step >= 0 && inst.Step < inst.Pattern_Size);
    inst.affiche();
}

}  // namespace SYNTH_NS
