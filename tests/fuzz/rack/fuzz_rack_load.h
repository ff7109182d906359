// One rack-file load per engine generation, for the rack fuzzer (fuzz_rack.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

namespace term {
void fuzz_rack_load(const uint8_t* data, size_t size);
}
namespace desk {
void fuzz_rack_load(const uint8_t* data, size_t size);
}
