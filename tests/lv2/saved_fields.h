// A field of what a plugin saves as its state (its fields by name), read back.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/tables/field_payload.h"

namespace lv2test {

// The little-endian words of the named field of a type (1 integer, 2 single) in a saved
// state; empty if the state does not name it.
inline std::vector<uint32_t> saved_words(const std::vector<uint8_t>& state, const std::string& name,
                                         uint8_t type) {
    desk::FieldPayload payload;
    if (!desk::decode_fields(state.data(), state.size(), &payload).empty()) return {};
    for (const desk::FieldPayload::Entry& e : payload.entries) {
        if (e.name != name || e.type != type) continue;
        std::vector<uint32_t> words(e.count);
        for (uint32_t k = 0; k < e.count; ++k) {
            const uint8_t* v = e.values + 4 * k;
            words[k] = v[0] | v[1] << 8 | v[2] << 16 | static_cast<uint32_t>(v[3]) << 24;
        }
        return words;
    }
    return {};
}

// The first element of the named integer field in a saved state, or INT32_MIN if the
// state does not name it.
inline int32_t saved_int(const std::vector<uint8_t>& state, const std::string& name) {
    const std::vector<uint32_t> words = saved_words(state, name, 1);
    return words.empty() ? INT32_MIN : static_cast<int32_t>(words[0]);
}

// The elements of the named real field in a saved state (empty if it is not named).
inline std::vector<float> saved_reals(const std::vector<uint8_t>& state, const std::string& name) {
    std::vector<float> reals;
    for (uint32_t w : saved_words(state, name, 2)) {
        float f;
        std::memcpy(&f, &w, sizeof f);
        reals.push_back(f);
    }
    return reals;
}

}  // namespace lv2test
