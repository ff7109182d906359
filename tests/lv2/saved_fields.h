// A field of what a plugin saves as its state (its fields by name), read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/field_payload.h"

namespace lv2test {

// The first element of the named integer field in a saved state, or INT32_MIN if the
// state does not name it.
inline int32_t saved_int(const std::vector<uint8_t>& state, const std::string& name) {
    desk::FieldPayload payload;
    if (!desk::decode_fields(state.data(), state.size(), &payload).empty()) return INT32_MIN;
    for (const desk::FieldPayload::Entry& e : payload.entries) {
        if (e.name != name || e.count == 0 || e.type != 1) continue;
        return static_cast<int32_t>(e.values[0] | e.values[1] << 8 | e.values[2] << 16 |
                                    static_cast<uint32_t>(e.values[3]) << 24);
    }
    return INT32_MIN;
}

}  // namespace lv2test
