// One load of a fuzzed state record into an instrument of either generation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace term {
void fuzz_state_load(int kind, const uint8_t* data, size_t size);  // kind 0 OSC, 1 TB303, 2 TB808
}
namespace desk {
void fuzz_state_load(int kind, const uint8_t* data, size_t size);
}
