// The keyed payload: an instrument's state as named fields, so that a rack file, the
// recovery rack and a plug-in's saved state outlive a change of the fields. A later
// release reads what an earlier one wrote, and the other way round:
//   - a field the payload names and the instrument does not have is skipped;
//   - a field the instrument has and the payload does not name takes its default (a
//     parameter its row's default, a setting added after the state records were fixed 0,
//     its value in a new instrument; any other field keeps its value, as the music or the
//     user left it);
//   - every value is clamped into the field's range (fields.h), and a value that is not a
//     finite number is not taken: the field gets its default as if it were missing.
// The ".sta" state files keep their fixed record (state_file.cpp); this is for the rest.
//
// Layout, every number a little-endian 32-bit word unless said otherwise:
//   "SYNTHFLD"   8-byte magic
//   version      kFieldPayloadVersion; a newer payload is refused
//   kind         1-byte length, then the kind's name ("TB303")
//   count        the number of fields, then each field:
//     name       1-byte length, then the field's name ("Filter_HiCutOff")
//     type       1 byte: 1 a 32-bit signed integer, 2 an IEEE single
//     elements   how many values follow; then the values
//
// Thread: any but the audio thread (allocates).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/instrument.h"
#include "engine/tables/fields.h"

namespace SYNTH_NS {

constexpr uint32_t kFieldPayloadVersion = 1;

// The payload of every restored field of the instrument.
std::vector<uint8_t> encode_fields(INSTRUMENT& instrument);

// A payload read and checked, not applied yet; it points into the bytes it was read from.
struct FieldPayload {
    struct Entry {
        std::string name;
        uint8_t type;
        uint32_t count;
        const uint8_t* values;
    };
    std::string kind;
    std::vector<Entry> entries;
};

bool is_field_payload(const uint8_t* data, size_t size);  // starts with the magic

// Empty on success, else the reason ("it is damaged", ...).
std::string decode_fields(const uint8_t* data, size_t size, FieldPayload* payload);

// Applies a payload checked by decode_fields to an instrument of its kind, under the
// rules above.
void apply_fields(INSTRUMENT& instrument, const FieldPayload& payload);

// The values of one field as the payload holds them (little-endian words), appended.
void append_values(INSTRUMENT& instrument, const FieldDesc& field, std::vector<uint8_t>* out);

}  // namespace SYNTH_NS
