// libFuzzer target for rack files. The first byte picks the generation (even: console,
// odd: desk); the rest is the file.
#include "rack/fuzz_rack_load.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0)
        term::fuzz_rack_load(data + 1, size - 1);
    else
        desk::fuzz_rack_load(data + 1, size - 1);
    return 0;
}
