#!/usr/bin/env bash
# Installs what it needs, builds and runs the whole test suite:
#   0. every C and C++ source as the project's .clang-format lays it out
#   1. plain build: every test (unit and end to end); its Debian package installed with apt
#   2. clang Release build: warnings, and the unit tests
#   3. AddressSanitizer + UBSan build: the unit tests
#   4. ThreadSanitizer build: the tests labelled tsan (engine, sound layer, JACK output, MIDI
#      and the notice queues under load; a private JACK server for the JACK ones)
#   5. clang libFuzzer build: every file reader fuzzed for a bounded time
# Every build treats warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
build() {  # build DIR CMAKE-ARGS...
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja -DSYNTH_WERROR=ON -DBUILD_TESTING=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

echo "== format"
bash scripts/format.sh --check

echo "== plain build"
build build/release
ctest --test-dir build/release --output-on-failure -j "$jobs" -L 'unit|e2e|tsan'
bash tests/install/deb_install.sh build/release

echo "== clang Release"
build build/clang -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
ctest --test-dir build/clang --output-on-failure -j "$jobs" -L unit

echo "== AddressSanitizer + UBSan"
# Debug at -O1, as AddressSanitizer advises: unoptimised, the sound tests took minutes.
build build/asan -DSYNTH_SANITIZE=address -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-g -O1" \
    -DCMAKE_CXX_FLAGS_DEBUG="-g -O1"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build/asan --output-on-failure -j "$jobs" -L 'unit|tsan'

echo "== ThreadSanitizer"
build build/tsan -DSYNTH_SANITIZE=thread -DSYNTH_GUI=OFF
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L tsan

echo "== fuzzing"
bash scripts/fuzz.sh

echo "== all tests passed"
