#include "engine/tables/field_payload.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/tables/param_table.h"
#include "engine/tables/state_record.h"
#include "engine/voices/float_bits.h"

namespace SYNTH_NS {

namespace {

constexpr char kMagic[8] = {'S', 'Y', 'N', 'T', 'H', 'F', 'L', 'D'};
constexpr uint8_t kInt = 1, kReal = 2;
constexpr uint32_t kMostFields = 4096;  // far above any kind's fields

void put_word(std::vector<uint8_t>* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t get_word(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void put_text(std::vector<uint8_t>* out, const char* text) {
    const size_t n = ::strnlen(text, 255);
    out->push_back(static_cast<uint8_t>(n));
    out->insert(out->end(), text, text + n);
}

// A reader that never passes the end of its bytes.
struct Reader {
    const uint8_t* at;
    size_t left;
    bool ok = true;

    const uint8_t* take(size_t n) {
        if (!ok || n > left) {
            ok = false;
            return nullptr;
        }
        const uint8_t* p = at;
        at += n;
        left -= n;
        return p;
    }
    uint32_t word() {
        const uint8_t* p = take(4);
        return p != nullptr ? get_word(p) : 0;
    }
    uint8_t byte() {
        const uint8_t* p = take(1);
        return p != nullptr ? *p : 0;
    }
    std::string text() {
        const size_t n = byte();
        const uint8_t* p = take(n);
        return p != nullptr ? std::string(reinterpret_cast<const char*>(p), n) : std::string();
    }
};

const FieldPayload::Entry* entry_of(const FieldPayload& payload, const char* name) {
    for (const FieldPayload::Entry& e : payload.entries)
        if (e.name == name) return &e;
    return nullptr;
}

// Into the field's range; an integer field without one keeps any 32-bit value, as in a
// state record.
double clamped(double v, const FieldDesc& field) {
    const bool any_int = field.type == FieldType::Int && !field.bounded;
    const double low = any_int ? INT32_MIN : field.low, high = any_int ? INT32_MAX : field.high;
    return v < low ? low : high < v ? high : v;
}

// Element i of the entry as a number.
double value_at(const FieldPayload::Entry& e, uint32_t i) {
    const uint32_t w = get_word(e.values + 4 * static_cast<size_t>(i));
    return e.type == kInt ? static_cast<double>(static_cast<int32_t>(w))
                          : static_cast<double>(synth::bits_real(w));
}

// Element i of the field whose first element is at `first` (located once per field: a
// pattern bank is 65025 elements).
void set_element(void* first, const FieldDesc& field, int i, double v) {
    if (field.type == FieldType::Int)
        static_cast<sint*>(first)[i] = static_cast<int32_t>(std::lround(clamped(v, field)));
    else
        static_cast<sreal*>(first)[i] = static_cast<float>(clamped(v, field));
}

void apply_field(INSTRUMENT& instrument, const FieldDesc& declared, const FieldPayload::Entry* e) {
    const FieldDesc field = declared.at_rate(instrument.rate());
    double fallback = 0.0;
    const bool has_default = starting_value(instrument, field, &fallback);  // fields.h
    const int n = field.count();
    const int given =
        e == nullptr ? 0 : static_cast<int>(std::min<uint32_t>(e->count, static_cast<uint32_t>(n)));
    void* const first = field.locate(instrument);
    for (int i = 0; i < n; ++i) {
        const double v = i < given ? value_at(*e, static_cast<uint32_t>(i)) : fallback;
        if (i < given && std::isfinite(v))
            set_element(first, field, i, v);
        else if (has_default)
            set_element(first, field, i, fallback);
    }
}

}  // namespace

void append_values(INSTRUMENT& instrument, const FieldDesc& field, std::vector<uint8_t>* out) {
    const void* const first = field.locate(instrument);
    for (int i = 0; i < field.count(); ++i) {
        if (field.type == FieldType::Int) {
            const int32_t v = static_cast<const sint*>(first)[i].get();
            put_word(out, static_cast<uint32_t>(v < 0 && field.none_if_negative ? 0 : v));
        } else {
            put_word(out, synth::real_bits(static_cast<const sreal*>(first)[i].get()));
        }
    }
}

std::vector<uint8_t> encode_fields(INSTRUMENT& instrument) {
    const FieldTable& table = record_fields(instrument);
    std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
    out.reserve(static_cast<size_t>(table.record_size) + 2048);
    put_word(&out, kFieldPayloadVersion);
    put_text(&out, instrument.kind_name);
    uint32_t count = 0;
    for (const FieldDesc& field : table)
        if (field.restored) ++count;
    put_word(&out, count);
    for (const FieldDesc& field : table) {
        if (!field.restored) continue;
        put_text(&out, field.name);
        out.push_back(field.type == FieldType::Int ? kInt : kReal);
        put_word(&out, static_cast<uint32_t>(field.count()));
        append_values(instrument, field, &out);
    }
    return out;
}

bool is_field_payload(const uint8_t* data, size_t size) {
    return size >= sizeof kMagic && std::memcmp(data, kMagic, sizeof kMagic) == 0;
}

std::string decode_fields(const uint8_t* data, size_t size, FieldPayload* payload) {
    *payload = FieldPayload{};
    if (!is_field_payload(data, size)) return "it is not a set of fields";
    Reader in{data + sizeof kMagic, size - sizeof kMagic};
    const uint32_t version = in.word();
    if (in.ok && (version == 0 || version > kFieldPayloadVersion))
        return "its fields are of version " + std::to_string(version) +
               ", this program reads version " + std::to_string(kFieldPayloadVersion);
    payload->kind = in.text();
    const uint32_t count = in.word();
    if (count > kMostFields) return "its fields are damaged";
    for (uint32_t n = 0; n < count && in.ok; ++n) {
        FieldPayload::Entry e;
        e.name = in.text();
        e.type = in.byte();
        e.count = in.word();
        if (e.type != kInt && e.type != kReal) return "its fields are damaged";
        if (e.count > in.left / 4) return "its fields are truncated";
        e.values = in.take(4 * static_cast<size_t>(e.count));
        payload->entries.push_back(std::move(e));
    }
    if (!in.ok) return "its fields are truncated";
    if (in.left != 0) return "its fields have bytes after their end";
    return "";
}

void apply_fields(INSTRUMENT& instrument, const FieldPayload& payload) {
    for (const FieldDesc& field : record_fields(instrument)) {
        if (!field.restored || (field.type != FieldType::Int && field.type != FieldType::Real))
            continue;
        apply_field(instrument, field, entry_of(payload, field.name));
    }
    settle_loaded_state(instrument);
}

}  // namespace SYNTH_NS
