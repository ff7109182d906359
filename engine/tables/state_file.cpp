// State records: one fixed-size little-endian record per instrument, written and read
// field by field from the class's field table (fields.h), so the layout does not depend
// on the host's pointer size, padding or byte order.
//
// Loading trusts nothing in the file. The whole record is read into a buffer first, then
// each value it covers is applied under one rule:
//
//   a loaded value is clamped into the range the voices rely on (the field's bounds in
//   its table, fields.cpp; every real within +-kRealLimit); a real without value (NaN) has no
//   nearest value in range, so it is not applied and the field keeps its current value.
//
// The fields added after the records were fixed (racks and plug-in state only) take the
// values of a new instrument (fields.h), so a file plays as it was saved whatever the
// instrument held before. Two consequences of the ranges are applied after the values: a step
// length of exactly 0 has no meaning (the envelope divides by it) and becomes 0.1 frame, the
// engine's own value for a tempo of 0; and Step is clamped below the Pattern_Size now in force,
// since a short file may give one without the other.
//
// The audio thread may render the instrument meanwhile: every field is written whole
// (relaxed atomics), so one buffer may mix old and new values, as with a knob turned.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/instrument.h"
#include "engine/tables/fields.h"
#include "engine/tables/state_record.h"
#include "engine/voices/float_bits.h"

namespace SYNTH_NS {

namespace {

void put_word(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// One 4-byte copy, swapped on a big-endian host: loads run this 65025 times per bank.
uint32_t get_word(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap32(v);
#endif
    return v;
}

// A record says "none queued" with a Next_Pattern of 0 and has no word for a queued
// pattern 0 (kQueuedFirstPattern in memory, a request that lasts one step at most): it is
// saved as none, so every reader of the record sees a pattern number or 0.
int32_t record_int(const FieldDesc& field, int32_t v) {
    return (v < 0 && field.none_if_negative) ? 0 : v;
}

// Ignored words and the stream handle stay 0: they mean nothing outside this process.
void encode_field(INSTRUMENT& instrument, const FieldDesc& field, uint8_t* out) {
    switch (field.type) {
        case FieldType::Int: {
            const sint* v = static_cast<const sint*>(field.locate(instrument));
            for (int i = 0; i < field.count(); ++i)
                put_word(out + 4 * i, static_cast<uint32_t>(record_int(field, v[i].get())));
            break;
        }
        case FieldType::Real: {
            const sreal* v = static_cast<const sreal*>(field.locate(instrument));
            for (int i = 0; i < field.count(); ++i)
                put_word(out + 4 * i, synth::real_bits(v[i].get()));
            break;
        }
        case FieldType::Text:
            std::memcpy(out, field.locate(instrument), static_cast<size_t>(field.byte_size()));
            break;
        case FieldType::Handle:
        case FieldType::Ignored:
            break;
    }
}

// The elements of a field that lie wholly inside the bytes read.
int covered(const FieldDesc& field, size_t size) {
    if (size <= static_cast<size_t>(field.offset)) return 0;
    const size_t whole = (size - static_cast<size_t>(field.offset)) / 4;
    return static_cast<int>(std::min(whole, static_cast<size_t>(field.count())));
}

// std::clamp's rule, written out so that it inlines into the loops below: a pattern bank
// is 65025 elements, and a load is as slow as these loops are.
double clamped(double v, double low, double high) { return v < low ? low : high < v ? high : v; }

// The loops stay between the field's own first and last element (n <= count), so the
// undefined-behaviour checks of each pointer step and its alignment can only pass; in a
// checked build they cost more than the load itself, and were most of the state fuzzer's
// time. Every element read and written is still checked by the address sanitizer.
__attribute__((no_sanitize("alignment", "pointer-overflow"))) void apply_field(
    INSTRUMENT& instrument, const FieldDesc& declared, const uint8_t* in, int n) {
    const FieldDesc field = declared.at_rate(instrument.rate());
    if (field.type == FieldType::Int) {
        sint* v = static_cast<sint*>(field.locate(instrument));
        sint* const end = v + n;
        if (!field.bounded) {
            for (; v != end; ++v, in += 4) *v = static_cast<int32_t>(get_word(in));
            return;
        }
        for (; v != end; ++v, in += 4) {
            const double w = static_cast<int32_t>(get_word(in));
            *v = static_cast<int32_t>(clamped(w, field.low, field.high));
        }
    } else if (field.type == FieldType::Real) {
        sreal* v = static_cast<sreal*>(field.locate(instrument));
        sreal* const end = v + n;
        const double low = field.low, high = field.high;
        for (; v != end; ++v, in += 4) {
            const float f = synth::bits_real(get_word(in));
            if (std::isnan(f)) continue;
            *v = static_cast<float>(clamped(static_cast<double>(f), low, high));
        }
    }
}

void apply_record(INSTRUMENT& instrument, const FieldTable& table, const uint8_t* data,
                  size_t size) {
    for (const FieldDesc& field : table) {
        if (!field.restored || !field.in_record() ||
            (field.type != FieldType::Int && field.type != FieldType::Real))
            continue;
        const int n = covered(field, size);
        if (n > 0) apply_field(instrument, field, data + field.offset, n);
    }
    // What the record cannot hold plays as in a new instrument, so the file sounds as saved.
    start_later_fields(instrument);
    settle_loaded_state(instrument);
}

// The whole record in one block write. Returns 1, as callers expect; a caller that needs
// to know about write errors checks ferror() on the file.
int write_record(INSTRUMENT& instrument, FILE* file) {
    const FieldTable& table = record_fields(instrument);
    std::vector<uint8_t> record(static_cast<size_t>(table.record_size), 0);
    for (const FieldDesc& field : table)
        if (field.in_record()) encode_field(instrument, field, record.data() + field.offset);
    std::fwrite(record.data(), 1, record.size(), file);
    return 1;
}

// One block read of at most the record's size; a shorter file applies what it covers.
// The buffer is kept by the thread between loads: a desk record is 260 KB, and getting
// and clearing that much on every load cost more than applying it. Only the bytes read
// are applied, so what an earlier load left past them never counts.
int read_record(INSTRUMENT& instrument, FILE* file) {
    const FieldTable& table = record_fields(instrument);
    thread_local std::vector<uint8_t> record;
    const auto size = static_cast<size_t>(table.record_size);
    if (record.size() < size) record.resize(size);
    const size_t got = std::fread(record.data(), 1, size, file);
    apply_record(instrument, table, record.data(), got);
    return 1;
}

}  // namespace

// What one field's range cannot say on its own.
void settle_loaded_state(INSTRUMENT& instrument) {
    if (instrument.NoteDur == 0.0f) instrument.NoteDur = 0.1f;
    const int size = std::clamp(instrument.Pattern_Size.get(), 1, synth::kPatternSteps);
    if (instrument.Step >= size) instrument.Step = size - 1;
}

int apply_state_record(INSTRUMENT& instrument, const uint8_t* data, size_t size) {
    apply_record(instrument, record_fields(instrument), data, size);
    return 1;
}

int OSC::load_state(FILE* file) { return read_record(*this, file); }
int OSC::save_state(FILE* file) { return write_record(*this, file); }
int TB303::load_state(FILE* file) { return read_record(*this, file); }
int TB303::save_state(FILE* file) { return write_record(*this, file); }
int TB808::load_state(FILE* file) { return read_record(*this, file); }
int TB808::save_state(FILE* file) { return write_record(*this, file); }

}  // namespace SYNTH_NS
