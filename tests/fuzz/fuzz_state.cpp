// libFuzzer target for state-record loading. The first byte picks the generation and
// the kind (console OSC, TB303, TB808, then desk OSC, TB303, TB808); the rest is the file.
#include <cstdio>

#include "state/fuzz_state_load.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The status text is printed on every input: keep it out of the fuzzer's log.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int pick = data[0] % 6;
    if (pick < 3)
        term::fuzz_state_load(pick, data + 1, size - 1);
    else
        desk::fuzz_state_load(pick - 3, data + 1, size - 1);
    return 0;
}
